/*
 * Computes tween progress and punch offsets as pure functions of the elapsed fraction, which both
 * clamp to 0..1 first. The quadratic and cubic in-out curves join two mirrored halves at t = 0.5.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;
}

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        // Both halves give 0.5 at the middle: 0.25 maps to 0.125 and 0.75 to 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        const float u = 1.0f - t;
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    }
    // The sine curves are pinned at the ends, where cos/sin round off the exact values.
    case Ease::InSine:
        return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
        return t >= 1.0f ? 1.0f : std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
        return t >= 1.0f ? 1.0f : 0.5f * (1.0f - std::cos(t * kPi));
    }
    return t;
}

float PunchOffset(float t, int vibrato, float elasticity) {
    t = std::clamp(t, 0.0f, 1.0f);
    const int swings = std::max(vibrato, 1);
    const float wave = std::sin(2.0f * kPi * static_cast<float>(swings) * t);
    // Only the negative half of a swing is scaled. With vibrato 1 and elasticity 0.5, t = 0.25
    // gives 0.75 and t = 0.75 gives -0.125.
    const float swing = wave >= 0.0f ? wave : wave * std::clamp(elasticity, 0.0f, 1.0f);
    return (1.0f - t) * swing;
}

} // namespace engine
