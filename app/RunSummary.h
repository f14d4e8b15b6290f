#pragma once
// The one line a headless run prints when it ends.
#include <cstdint>
#include <string>

namespace app {

struct RunSummary {
    std::string outcome = "none"; // "Win", "Lose" or "none"
    int level = 1;                // the displayed level at the end of the run
    std::int64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::uint64_t seed = 0; // the run's seed: --seed N replays the run
};

// "summary: outcome=Win level=3 frames=1510 game_seconds=25.167 wall_seconds=0.412 seed=42"
std::string FormatSummaryLine(const RunSummary& summary);

} // namespace app
