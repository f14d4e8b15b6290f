/*
 * Formats a run's outcome and totals as one line of key=value fields, times to the millisecond.
 */
#include "app/RunSummary.h"

#include <fmt/format.h>

namespace app {

std::string FormatSummaryLine(const RunSummary& s) {
    return fmt::format(
        "summary: outcome={} level={} frames={} game_seconds={:.3f} wall_seconds={:.3f} seed={}", s.outcome,
        s.level, s.frames, s.gameSeconds, s.wallSeconds, s.seed);
}

} // namespace app
