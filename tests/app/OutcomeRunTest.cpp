// The outcome of a match, once the referee has asked for it, stands: played headless from the scene
// files and read back from the trace.
#include "tests/app/HostRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using apptest::Headless;
using apptest::RunInProcess;
using apptest::TempDir;
using apptest::TraceEvents;
using nlohmann::json;

namespace {

// In some matches a computer car runs into a trail in the moment between the player's death and the
// cars' stop (or the other way round); among these seeds there were two such matches when this was
// written (9 and 39), whose outcome then flipped.
constexpr int kSeeds = 40;

TEST(OutcomeRun, OnceWonOrLostAMatchStaysSoWhateverDiesAfterwards) {
    TempDir dir;
    const std::string input = dir.Write("start.jsonl", "{\"time\": 2.5, \"press\": [270, 700]}\n");
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        app::HostOptions o = Headless(dir, "data" + std::to_string(seed));
        o.scene = "Game";
        o.inputFile = input;
        o.untilOutcome = true;
        o.seed = static_cast<std::uint64_t>(seed);
        o.traceFile = dir.File("t" + std::to_string(seed) + ".jsonl");
        const apptest::Outcome run = RunInProcess(o);
        ASSERT_EQ(run.exitCode, app::kExitOk);

        std::vector<std::string> outcomes, reports;
        int levelWrites = 0;
        for (const json& e : TraceEvents(o.traceFile)) {
            if (e["event"] == "state" && (e["state"] == "Win" || e["state"] == "Lose"))
                outcomes.push_back(e["state"]);
            if (e["event"] == "sdk" && (e["call"] == "level_completed" || e["call"] == "level_failed"))
                reports.push_back(e["call"]);
            if (e["event"] == "pref" && e["key"] == "Level") ++levelWrites;
        }
        ASSERT_EQ(outcomes.size(), 1u);
        ASSERT_EQ(reports.size(), 1u);
        const bool won = outcomes[0] == "Win";
        EXPECT_EQ(reports[0], won ? "level_completed" : "level_failed");
        EXPECT_EQ(levelWrites, won ? 1 : 0);
        EXPECT_NE(run.printed.find(won ? "outcome=Win level=2" : "outcome=Lose level=1"), std::string::npos)
            << run.printed;
    }
}

} // namespace
