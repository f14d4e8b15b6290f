/*
 * Checks the order in which the publishing SDK reports readiness and level events, and where each
 * call is recorded. Initialize only requests readiness; the next Tick delivers it to the
 * listeners. Each accepted call goes to the log and the call observer, and with a data directory
 * set also to an events file as one JSON line. The last tests cover the current World's SDK.
 */
#include "engine/services/PublishingSdk.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/services/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Call = std::pair<std::string, std::optional<int64_t>>;

// Each line is parsed on its own, and nlohmann::json::parse throws on an empty or broken line,
// which fails the test that called this.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(ServicesPublishingSdk, ReadinessArrivesOnTheFirstTickAfterInitializeAndOnlyOnce) {
    PublishingSdk sdk;
    int calls = 0;
    sdk.AddReadyListener([&] { ++calls; });
    // A Tick before Initialize must not count as the first one, so no listener runs.
    sdk.Tick();
    EXPECT_EQ(calls, 0);

    sdk.Initialize();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sdk.IsReady());

    sdk.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sdk.IsReady());
    sdk.Tick();
    EXPECT_EQ(calls, 1);
}

TEST(ServicesPublishingSdk, LateListenersHearReadinessOnTheNextTickNeverInsideTheCall) {
    PublishingSdk sdk;
    std::vector<std::string> heard;
    sdk.AddReadyListener([&] {
        heard.push_back("early");
        // Added during delivery: waits for the next Tick.
        sdk.AddReadyListener([&] { heard.push_back("nested"); });
    });
    sdk.Initialize();
    sdk.Tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"early"}));

    // This listener joins the queue behind the nested one, which has been waiting since the first
    // delivery. The next Tick calls both in that order and does not repeat the early one.
    sdk.AddReadyListener([&] { heard.push_back("late"); });
    EXPECT_EQ(heard.size(), 1u);
    sdk.Tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "nested", "late"}));
}

TEST(ServicesPublishingSdk, EveryCallIsLoggedObservedAndAppendedAsOneJsonLine) {
    test::TempDir dir;
    LogCapture log;
    PublishingSdk sdk;
    sdk.SetDataDirectory(dir.Path().string());
    std::vector<Call> observed;
    sdk.SetCallObserver(
        [&](const std::string& call, std::optional<int64_t> level) { observed.emplace_back(call, level); });

    sdk.Initialize();
    sdk.Tick();
    sdk.LevelStarted(1);
    sdk.LevelCompleted(2);
    // The level is 1099511627776, too large for 32 bits, so a narrowing anywhere on the way to the
    // observer, file or log would show.
    sdk.LevelFailed(int64_t{1} << 40);

    const std::vector<Call> expected = {{"initialize", std::nullopt},
                                        {"ready", std::nullopt},
                                        {"level_started", 1},
                                        {"level_completed", 2},
                                        {"level_failed", int64_t{1} << 40}};
    EXPECT_EQ(observed, expected);

    EXPECT_EQ(sdk.EventsFilePath(), dir.File("sdk-events.jsonl"));
    std::vector<nlohmann::json> lines = ReadLines(dir.File("sdk-events.jsonl"));
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        nlohmann::json want = {{"call", expected[i].first}};
        // The level key is added only when a level exists. A line for initialize or ready with a
        // null level would differ from the expected object and fail.
        if (expected[i].second) want["level"] = *expected[i].second;
        EXPECT_EQ(lines[i], want) << "line " << i;
    }

    EXPECT_EQ(log.Count(LogLevel::Info), 5);
    EXPECT_TRUE(log.Contains("level_failed 1099511627776", LogLevel::Info));
}

TEST(ServicesPublishingSdk, SecondInitializeIsIgnoredWithAWarning) {
    PublishingSdk sdk;
    std::vector<std::string> calls;
    sdk.SetCallObserver([&](const std::string& call, std::optional<int64_t>) { calls.push_back(call); });
    sdk.Initialize();
    sdk.Tick();
    // The capture starts after the first Initialize, so it sees only the second one. That one
    // gives the single warning, and the Tick after it must not deliver ready again.
    LogCapture log;
    sdk.Initialize();
    sdk.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"initialize", "ready"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(ServicesPublishingSdk, UnwritableEventsFileGivesOneErrorAndCallsGoOn) {
    test::TempDir dir;
    // A regular file where the data directory should be.
    std::ofstream(dir.File("blocked")) << "x";
    Log::SetConsoleEnabled(false);
    LogCapture log;
    PublishingSdk sdk;
    sdk.SetDataDirectory(dir.File("blocked"));
    int observed = 0;
    sdk.SetCallObserver([&](const std::string&, std::optional<int64_t>) { ++observed; });
    sdk.Initialize();
    sdk.LevelStarted(1);
    Log::SetConsoleEnabled(true);
    // The two calls are initialize and level_started; no Tick runs, so ready is not among them.
    // Both reach the observer although neither can be written, and the failure is logged once.
    EXPECT_EQ(observed, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(dir.File("blocked")));
}

TEST(ServicesPublishingSdk, CurrentIsTheWorldsSdkAndFallsBackToTheWorldsOwnWhenItGoes) {
    World world;
    PublishingSdk& fallback = PublishingSdk::Current();
    {
        PublishingSdk sdk;
        world.AddService(sdk);
        EXPECT_EQ(&PublishingSdk::Current(), &sdk);
    }
    // The local SDK was destroyed while it was the current one, so the world has to hand out its
    // own object again.
    EXPECT_EQ(&PublishingSdk::Current(), &fallback);
}

TEST(ServicesPublishingSdk, EveryWorldStartsWithAnUninitialisedSdkOfItsOwn) {
    {
        World world;
        PublishingSdk::Current().Initialize();
    }
    World world;
    EXPECT_FALSE(PublishingSdk::Current().IsInitialized());
}

} // namespace
} // namespace engine
