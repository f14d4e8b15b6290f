#pragma once
// Where a screen-space interface object is, in screen pixels: the pivot of its rectangle when it has
// one, otherwise its world position. Moving it keeps the rectangle and the transform together.
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace TolvaneFramework::Economy::Runtime::UI {

// The object's place in screen pixels, z from its transform.
engine::Vec3 ScreenPointOf(const engine::Transform& transform);
// Puts the object's pivot (and its transform) at point.
void MoveToScreenPoint(engine::Transform& transform, const engine::Vec3& point);

} // namespace TolvaneFramework::Economy::Runtime::UI
