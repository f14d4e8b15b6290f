// Matches driven by random presses, drags, stick moves and keys: each ends in Win or Lose or runs
// out its time, with no error line.
#include "tests/app/TempDir.h"
#include "tests/reliability/SoakRun.h"

#include <gtest/gtest.h>

namespace {

TEST(ReliabilityRandomInput, TwentyMatchesEndInAnOutcomeOrTheirTimeWithoutAnErrorLine) {
    apptest::TempDir dir;
    constexpr double kSeconds = 60.0;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        reliability::RandomMatch m =
            reliability::RunRandomMatch(seed, kSeconds, dir.File("data"), dir.File("random.jsonl"));
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(m.exitCode, 0);
        EXPECT_TRUE(m.outcome == "Win" || m.outcome == "Lose" ||
                    (m.outcome == "none" && m.gameSeconds >= kSeconds - 0.01))
            << m.outcome << " at " << m.gameSeconds;
        for (const std::string& e : m.errors)
            ADD_FAILURE() << e;
    }
}

} // namespace
