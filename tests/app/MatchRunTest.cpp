// Whole matches played headless from the scene files, read back from the trace.
#include "tests/app/HostRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

using apptest::Headless;
using apptest::ReadFile;
using apptest::RunInProcess;
using apptest::TraceEvents;
using apptest::TempDir;
using nlohmann::json;

namespace {

// Copies the matching events in trace order. Each event must have an "event" field, since looking
// up an absent key in a const json object is not allowed.
std::vector<json> Select(const std::vector<json>& events, const std::string& kind) {
    std::vector<json> picked;
    for (const json& e : events)
        if (e["event"] == kind) picked.push_back(e);
    return picked;
}

// The names keep trace order, so the last one is the state announced last.
std::vector<std::string> States(const std::vector<json>& events) {
    std::vector<std::string> states;
    for (const json& e : Select(events, "state")) states.push_back(e["state"]);
    return states;
}

// Counts log events of level "error" only; warnings do not fail a run.
int ErrorLines(const std::vector<json>& events) {
    int count = 0;
    for (const json& e : Select(events, "log")) count += e["level"] == "error" ? 1 : 0;
    return count;
}

// One press on the start screen once Start has been announced.
constexpr const char* kStartPress = "{\"time\": 2.5, \"press\": [270, 700]}\n";

TEST(MatchRun, EverySeedOfTheBotsArenaEndsInAWinAndAdvancesTheStoredLevel) {
    TempDir dir;
    std::string input = dir.Write("start.jsonl", kStartPress);
    // The seed doubles as the expected level. Seed 1 starts on level 1 and its win stores 2, where
    // seed 2 starts, and so on up to 20. One lost match would therefore upset the level checks of
    // the runs after it.
    for (int seed = 1; seed <= 20; ++seed) {
        // The same directory name in each round carries the stored level over, while each trace
        // file is named after its seed.
        app::HostOptions o = Headless(dir, "shared");
        o.scene = "BotsArena";
        o.inputFile = input;
        o.untilOutcome = true;
        o.seed = static_cast<std::uint64_t>(seed);
        o.traceFile = dir.File("t" + std::to_string(seed) + ".jsonl");
        ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk) << "seed " << seed;
        std::vector<json> events = TraceEvents(o.traceFile);
        std::vector<std::string> states = States(events);
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back(), "Win") << "seed " << seed;
        std::vector<json> sdk = Select(events, "sdk");
        // No level is -1, so a call that is absent from the trace fails the comparisons below.
        std::int64_t started = -1, completed = -1;
        for (const json& call : sdk) {
            if (call["call"] == "level_started") started = call["level"];
            if (call["call"] == "level_completed") completed = call["level"];
        }
        // Runs share the data directory, so each one starts on the level the last one reached.
        EXPECT_EQ(started, seed) << "seed " << seed;
        // The completion call carries the level reached, not the one just played: started 1 goes
        // with completed 2.
        EXPECT_EQ(completed, seed + 1) << "seed " << seed;
        EXPECT_EQ(Select(events, "spawn").size(), 3u);
        EXPECT_EQ(ErrorLines(events), 0) << "seed " << seed;
    }
}

TEST(MatchRun, APlayerSteeringOffTheFloorLosesAndTheLevelStays) {
    TempDir dir;
    // Full stick toward -z: the player's car, on the slot by the z = 0 edge, turns and drives off.
    std::string input = dir.Write("off.jsonl", std::string(kStartPress) + "{\"time\": 2.6, \"stick\": [0, -1]}\n");
    app::HostOptions o = Headless(dir, "data");
    o.scene = "Game";
    o.inputFile = input;
    o.untilOutcome = true;
    // The seed is fixed so that the match, and with it the order of deaths checked below, is the
    // same in each run.
    o.seed = 3;
    o.traceFile = dir.File("t.jsonl");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    std::vector<json> events = TraceEvents(o.traceFile);
    EXPECT_EQ(States(events).back(), "Lose");
    std::vector<json> deaths = Select(events, "death");
    ASSERT_FALSE(deaths.empty());
    // The first death has to be the player's own, by the ground; a Lose that came about some other
    // way would not pass.
    EXPECT_EQ(deaths.front()["player"], true);
    EXPECT_EQ(deaths.front()["ground"], true);
    bool failedAtOne = false;
    for (const json& call : Select(events, "sdk"))
        failedAtOne = failedAtOne || (call["call"] == "level_failed" && call["level"] == 1);
    EXPECT_TRUE(failedAtOne);
    // A write of "Level" would show up as a pref event, so finding none means that the loss left
    // the stored level alone.
    for (const json& pref : Select(events, "pref")) EXPECT_NE(pref["key"], "Level");
}

TEST(MatchRun, SameSeedAndInputGiveTheSameTraceBytes) {
    TempDir dir;
    std::string input = dir.Write("start.jsonl", kStartPress);
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        // Each run gets its own data directory; a level stored by the first would otherwise change
        // where the second starts.
        app::HostOptions o = Headless(dir, "data" + std::to_string(run));
        o.scene = "Game";
        o.inputFile = input;
        o.untilOutcome = true;
        o.seed = 11;
        o.traceFile = dir.File("t" + std::to_string(run) + ".jsonl");
        ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
        traces[run] = ReadFile(o.traceFile);
    }
    // Two empty traces would also be equal, so the comparison means something only once the first
    // is known to have content.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

} // namespace
