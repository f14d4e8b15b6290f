#include "engine/render/CurtainShape.h"

#include <cmath>

namespace engine {

float CurtainCoverage(Vec2 point, Vec2 rectMin, Vec2 rectSize, float radius) {
    const float halfDiagonal = glm::length(rectSize) * 0.5f;
    if (!(halfDiagonal > 0.0f)) return 1.0f;
    const float d = glm::length(point - (rectMin + rectSize * 0.5f)) / halfDiagonal;
    if (!std::isfinite(radius)) radius = 0.0f;
    // smoothstep(radius - edge, radius, d): covered from the rim outwards.
    const float t = math::Clamp01((d - (radius - kCurtainEdge)) / kCurtainEdge);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace engine
