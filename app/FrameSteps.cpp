/*
 * Feeds a replay its recorded time steps, then the caller's fallback. Check belongs after Next, as
 * it compares the game time with the frame Next handed out last.
 */
#include "app/FrameSteps.h"

#include "engine/core/Log.h"

#include <cmath>

namespace app {
namespace {
constexpr double kTimeTolerance = 1e-6;
} // namespace

float FrameSteps::Next(float fallback) {
    lastRecorded_ = next_ < frames_.size();
    return lastRecorded_ ? frames_[next_++].dt : fallback;
}

void FrameSteps::Check(double gameTime) {
    if (!lastRecorded_ || warned_) return;
    // Next has already moved on, so the frame is one back; lastRecorded_ ensures next_ is at least
    // 1.
    const ScriptedFrame& frame = frames_[next_ - 1];
    if (std::abs(gameTime - frame.time) <= kTimeTolerance) return;
    warned_ = true;
    engine::Log::Warning(
        "Input file {}:{}: the frame reached {} s of game time, the recording {} s; the replay "
        "may differ from the run recorded",
        source_, frame.line, gameTime, frame.time);
}

} // namespace app
