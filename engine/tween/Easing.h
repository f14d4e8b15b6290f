#pragma once
// Easing curves for tweens: each maps elapsed fraction 0..1 to progress, with
// exactly 0 at 0 and exactly 1 at 1.
#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad, // the default of every tween but the punch
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

// Progress of the curve at elapsed fraction t (t is clamped to 0..1).
float Evaluate(Ease ease, float t);

// Offset of a punch at elapsed fraction t, as a multiple of the punch vector:
// `vibrato` full swings (at least one) that die away linearly, the swings past
// the start scaled by `elasticity` (0..1). 0 at both ends.
float PunchOffset(float t, int vibrato, float elasticity);

} // namespace engine
