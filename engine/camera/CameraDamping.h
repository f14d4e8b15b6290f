#pragma once
// Frame-rate independent damping: the share of the remaining distance to cover in one frame, such
// that a still target is 99% reached after the damping time, whatever the frame rate.
#include "engine/math/Math.h"

namespace engine {

// 1 for a damping time <= 0 (no damping), 0 for a frame time <= 0, else 1 - e^(-ln(100) dt / damping).
float DampFraction(float dampingTime, float deltaTime);
// The part of delta to move this frame, each axis with its own damping time.
Vec3 Damp(const Vec3& delta, const Vec3& dampingTimes, float deltaTime);

} // namespace engine
