// The run's seed: drawn afresh by every run that is given none, shown in the summary line and the
// trace's first line, and enough with --seed to play the run again.
#include "tests/app/HostRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

using apptest::Headless;
using apptest::ReadFile;
using apptest::RunInProcess;
using apptest::TempDir;
using apptest::TraceEvents;

namespace {

// The number after "seed=" in the summary line.
std::string SummarySeed(const std::string& printed) {
    const std::size_t at = printed.find(" seed=");
    if (at == std::string::npos) return "";
    const std::size_t from = at + 6;
    return printed.substr(from, printed.find_first_not_of("0123456789", from) - from);
}

// What happened in the match: the trace without the seed itself and without the log lines (a drawn
// seed is also logged).
std::string Events(const std::string& traceFile) {
    std::string kept;
    for (const nlohmann::json& e : TraceEvents(traceFile))
        if (e["event"] != "log" && e["event"] != "seed") kept += e.dump() + "\n";
    return kept;
}

TEST(SeedRun, ARunWithoutASeedDrawsItsOwnShowsItAndReplaysWithIt) {
    TempDir dir;
    const std::string input = dir.Write("start.jsonl", "{\"time\": 2.5, \"press\": [270, 700]}\n");
    std::string seeds[2], traces[2];
    for (int run = 0; run < 2; ++run) {
        app::HostOptions o = Headless(dir, "data" + std::to_string(run));
        o.scene = "Game";
        o.inputFile = input;
        o.seconds = 8.0;
        o.traceFile = dir.File("t" + std::to_string(run) + ".jsonl");
        const apptest::Outcome outcome = RunInProcess(o);
        ASSERT_EQ(outcome.exitCode, app::kExitOk);
        seeds[run] = SummarySeed(outcome.printed);
        ASSERT_FALSE(seeds[run].empty()) << outcome.printed;
        const nlohmann::json first = TraceEvents(o.traceFile).front();
        EXPECT_EQ(first["event"], "seed");
        EXPECT_EQ(first["seed"], seeds[run]);
        EXPECT_NE(ReadFile(o.traceFile).find("host: seed " + seeds[run] + " (--seed " + seeds[run]),
                  std::string::npos);
        traces[run] = Events(o.traceFile);
    }
    EXPECT_NE(seeds[0], seeds[1]) << "two launches drew the same seed";
    EXPECT_NE(traces[0], traces[1]) << "two launches played the same match";

    // The first run again, by its seed.
    app::HostOptions again = Headless(dir, "again");
    again.scene = "Game";
    again.inputFile = input;
    again.seconds = 8.0;
    again.seed = std::stoull(seeds[0]);
    again.traceFile = dir.File("again.jsonl");
    const apptest::Outcome replay = RunInProcess(again);
    ASSERT_EQ(replay.exitCode, app::kExitOk);
    EXPECT_EQ(SummarySeed(replay.printed), seeds[0]);
    EXPECT_EQ(Events(again.traceFile), traces[0]);
}

} // namespace
