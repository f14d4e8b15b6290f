#pragma once
// Which interface element answers a press: of the elements that take presses (an enabled Button, or an
// enabled Image marked raycastTarget), the one drawn topmost under the point. Drawing order is the
// renderer's: canvases by sortingOrder, equal orders in scene order. A press goes to that element (or
// the first element that handles presses at or above it), never to what lies below it.
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class World;

// The topmost element under screenPoint that takes presses, nullptr when none does.
const GameObject* TopmostPressTaker(const World& world, Vec2 screenPoint, Vec2 screenSize);
// The same for the current screen size.
const GameObject* TopmostPressTaker(Vec2 screenPoint);
// Whether a press at screenPoint reaches object: nothing takes it, or what takes it is object or lies
// below it.
bool PressReaches(const GameObject& object, Vec2 screenPoint);

} // namespace engine
