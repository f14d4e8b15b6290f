#include "engine/camera/CameraDamping.h"

#include <cmath>

namespace engine {
namespace {
// ln(100): after one damping time 1% of the distance is left.
constexpr float kLn100 = 4.6051702f;
} // namespace

float DampFraction(float dampingTime, float deltaTime) {
    if (dampingTime <= 0.0f) return 1.0f;
    if (deltaTime <= 0.0f) return 0.0f;
    return 1.0f - std::exp(-kLn100 * deltaTime / dampingTime);
}

Vec3 Damp(const Vec3& delta, const Vec3& dampingTimes, float deltaTime) {
    return {delta.x * DampFraction(dampingTimes.x, deltaTime),
            delta.y * DampFraction(dampingTimes.y, deltaTime),
            delta.z * DampFraction(dampingTimes.z, deltaTime)};
}

} // namespace engine
