#pragma once
// When a run stops, and when it makes its automatic press: the stop options, the outcome rule (one
// second after Win or Lose is announced) and the five-minute cap of an open-ended headless run. A run
// in the window follows only the stop options given, and the player presses for itself.
#include "app/HostOptions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

class StopRule {
public:
    static constexpr double kAfterOutcomeSeconds = 1.0;
    static constexpr double kCapSeconds = 300.0;
    static constexpr double kAutoPressDelaySeconds = 0.5;

    explicit StopRule(const HostOptions& options, bool windowed = false);

    // Every announced gameplay state, by name, at the game time of its announcement.
    void OnStateAnnounced(const std::string& state, double time);
    // Checked after each frame.
    bool ShouldStop(std::int64_t frames, double time) const;
    // Whether the stop came from the cap rather than an outcome or a stop option.
    bool HitCap(double time) const;
    // Asked at the input step of each frame with the frame's game time: true once, in the first frame
    // at least kAutoPressDelaySeconds after `Start` was first announced, in a run that makes an
    // automatic press (no stop option, no input file).
    bool TakeAutoPress(double time);

    // "Win", "Lose" or "none": the last outcome announced.
    const std::string& Outcome() const { return outcome_; }

private:
    std::optional<double> seconds_;
    std::optional<std::int64_t> frames_;
    bool stopAfterOutcome_;
    bool capped_;
    bool autoPress_;
    std::optional<double> firstOutcomeTime_;
    std::optional<double> startTime_;
    std::string outcome_ = "none";
};

} // namespace app
