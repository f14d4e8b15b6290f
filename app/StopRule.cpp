/*
 * Judges from reported states, frame counts and game time when a run ends and when its one
 * automatic press is due; OnStateAnnounced stores the times that the later checks compare against.
 */
#include "app/StopRule.h"

namespace app {
namespace {
// Game time adds up float frame steps; a stop due at t must not slip a frame by rounding.
constexpr double kTolerance = 1e-6;
} // namespace

// Only seconds or frames lift the cap from a headless run; untilOutcome alone leaves it in force.
StopRule::StopRule(const HostOptions& options, bool windowed)
    : seconds_(options.seconds), frames_(options.frames),
      stopAfterOutcome_(options.untilOutcome || (!windowed && !options.HasStopOption())),
      capped_(!windowed && !options.seconds && !options.frames),
      autoPress_(!windowed && !options.HasStopOption() && options.inputFile.empty()) {}

void StopRule::OnStateAnnounced(const std::string& state, double time) {
    if (state == "Win" || state == "Lose") {
        outcome_ = state;
        // The first outcome sets the deadline: Win at 12.0 and Lose at 12.5 still stop the run at
        // 13.0, with Lose as the outcome.
        if (!firstOutcomeTime_) firstOutcomeTime_ = time;
    }
    if (state == "Start" && !startTime_) startTime_ = time;
}

bool StopRule::ShouldStop(std::int64_t frames, double time) const {
    if (frames_ && frames >= *frames_) return true;
    if (seconds_ && time >= *seconds_ - kTolerance) return true;
    if (stopAfterOutcome_ && firstOutcomeTime_ &&
        time >= *firstOutcomeTime_ + kAfterOutcomeSeconds - kTolerance)
        return true;
    return HitCap(time);
}

bool StopRule::HitCap(double time) const {
    return capped_ && time >= kCapSeconds - kTolerance;
}

bool StopRule::TakeAutoPress(double time) {
    if (!autoPress_ || !startTime_ || time < *startTime_ + kAutoPressDelaySeconds - kTolerance) return false;
    autoPress_ = false;
    return true;
}

} // namespace app
