/*
 * Pins the text of trace lines, first as the formatter builds them in memory and then as a run
 * writes them to a file. RunTrace opens the file before the sources are attached to the store, the
 * SDK and the state channel. What those sources, the log and direct writes report up to End
 * becomes one line each, stamped with the world's frame and time. The comparisons take whole
 * strings, so a change in field order, spacing or decimals fails them.
 */
#include "engine/trace/Trace.h"

#include "app/RunTrace.h"
#include "app/StateWatch.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/PublishingSdk.h"
#include "engine/trace/TraceFormat.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "tests/app/TempDir.h"
#include "tests/support/TestRig.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using engine::TraceField;

namespace {

// AppendLine adds to the string it is given, so each call starts from an empty one. The result has
// no newline at its end.
std::string Line(std::int64_t frame, double time, std::string_view event, engine::TraceFields fields) {
    std::string out;
    engine::trace::AppendLine(out, frame, time, event, fields);
    return out;
}

TEST(TraceFormat, LineHasFrameTimeEventThenFieldsInOrder) {
    EXPECT_EQ(Line(12, 0.2, "end", {}), R"({"frame":12,"time":0.2000,"event":"end"})");
    // Integers stay whole while floating-point values get four decimals: slot 2 is written as 2,
    // speed 4.5 as 4.5000, and the time 1/60 rounds to 0.0167. Vectors become arrays.
    EXPECT_EQ(Line(3, 1.0 / 60.0, "spawn",
                   {{"car", "Player"},
                    {"slot", 2},
                    {"speed", 4.5f},
                    {"player", true},
                    {"id", std::int64_t{-7}},
                    {"at", engine::Vec3(1, -0.5f, 2)},
                    {"screen", engine::Vec2(10, 20)}}),
              R"({"frame":3,"time":0.0167,"event":"spawn","car":"Player","slot":2,"speed":4.5000,)"
              R"("player":true,"id":-7,"at":[1.0000,-0.5000,2.0000],"screen":[10.0000,20.0000]})");
}

TEST(TraceFormat, NumbersHaveFixedDecimalsAndTextIsEscapedValidUtf8) {
    struct Number {
        double value;
        const char* text;
    };
    // JSON has no NaN or infinity, so these become null. A value that rounds to zero loses its
    // minus sign: -0.00001 gives 0.0000, not -0.0000.
    const Number numbers[] = {{0, "0.0000"},      {1.23456, "1.2346"},       {-0.00001, "0.0000"},
                              {-2.5, "-2.5000"},  {123456.0, "123456.0000"}, {std::nan(""), "null"},
                              {INFINITY, "null"}, {-INFINITY, "null"}};
    for (const Number& n : numbers) {
        std::string out;
        engine::trace::AppendNumber(out, n.value);
        EXPECT_EQ(out, n.text) << n.value;
    }
    struct Text {
        std::string value;
        const char* json;
    };
    // The explicit length of 9 keeps the zero byte, where a plain literal would end after "nul".
    // Each byte that is not part of valid UTF-8 gives its own replacement character: the cut
    // sequence E2 86 gives two, and the encoded surrogate ED A0 80 gives three.
    const Text texts[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"a\nb\tc\r", R"("a\nb\tc\r")"},
        {std::string("nul\0bell\x07", 9), R"("nul\u0000bell\u0007")"},
        {"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x9A\x97", "\"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x9A\x97\""},
        {"bad \xFF byte, cut \xE2\x86", R"("bad \ufffd byte, cut \ufffd\ufffd")"},
        {"overlong \xC0\xAF, surrogate \xED\xA0\x80",
         R"("overlong \ufffd\ufffd, surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const Text& t : texts) {
        std::string out;
        engine::trace::AppendString(out, t.value);
        EXPECT_EQ(out, t.json);
    }
}

// The host's sources and the file writer together: each source gives its event, stamped with the
// frame and game time of the current world, and the "end" line closes the file.
TEST(TraceSources, HostSourcesWriteTheirEventsToTheFile) {
    engine::Log::SetConsoleEnabled(false);
    apptest::TempDir dir;
    {
        // Declared before the rig and so destroyed after it: the trace outlives the World and the
        // services whose events it writes.
        app::RunTrace trace;
        ASSERT_TRUE(trace.Open(dir.File("t.jsonl")));
        // The store and the SDK beside the World; the test ticks the SDK itself.
        testrig::Rig rig{{.sdk = true, .sdkTickedByTest = true, .preferences = true}};
        engine::World& world = rig.World();
        engine::PreferenceStore& prefs = rig.Preferences();
        engine::PublishingSdk& sdk = rig.Sdk();
        app::TracePreferenceWrites(prefs);
        app::TraceSdkCalls(sdk);
        app::StateWatch states([](const std::string& state) { app::TraceAnnouncedState(state); });
        using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
        using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

        sdk.Initialize();
        // The clock moves by 0.3333 for this step of 0.5, as the expected lines show. What comes
        // before it is stamped frame 0, what follows frame 1.
        world.Step(0.5f);
        // The rig leaves ticking to the test, so "ready" comes here, after the step, and bears
        // frame 1.
        sdk.Tick();
        prefs.SetInt("Level", 3);
        sdk.LevelStarted(4);
        GameplayStateChangeEventChannel::InvokeStateChangeEvent(GameplayStates::InGame);
        engine::Trace::Write("death", {{"player", false}});
        engine::Log::Warning("odd \"thing\"");
        // The last state seen by the watch goes into the end line, which is why the state change
        // has to come first.
        trace.End(1, states.LastState());
        engine::Trace::Write("late", {}); // after the end: dropped
    }
    engine::Log::SetConsoleEnabled(true);
    // An SDK call leaves two lines, its log message and then its event, while the preference write
    // leaves one. The two writes the test makes itself differ by their place: "death" comes before
    // the end and is kept, "late" is not.
    EXPECT_EQ(apptest::ReadFile(dir.File("t.jsonl")),
              R"({"frame":0,"time":0.0000,"event":"log","level":"info","message":"Publishing SDK: initialize"}
{"frame":0,"time":0.0000,"event":"sdk","call":"initialize"}
{"frame":1,"time":0.3333,"event":"log","level":"info","message":"Publishing SDK: ready"}
{"frame":1,"time":0.3333,"event":"sdk","call":"ready"}
{"frame":1,"time":0.3333,"event":"pref","key":"Level","value":3}
{"frame":1,"time":0.3333,"event":"log","level":"info","message":"Publishing SDK: level_started 4"}
{"frame":1,"time":0.3333,"event":"sdk","call":"level_started","level":4}
{"frame":1,"time":0.3333,"event":"state","state":"InGame"}
{"frame":1,"time":0.3333,"event":"death","player":false}
{"frame":1,"time":0.3333,"event":"log","level":"warning","message":"odd \"thing\""}
{"frame":1,"time":0.3333,"event":"end","frames":1,"state":"InGame"}
)");
}

TEST(TraceSources, AnUncreatableFileIsOneErrorAndTracesNothing) {
    engine::Log::SetConsoleEnabled(false);
    // The capture still receives lines while the console is off, so the error can be counted
    // without being printed.
    engine::LogCapture log;
    app::RunTrace trace;
    EXPECT_FALSE(trace.Open("/nonexistent-dir/t.jsonl"));
    EXPECT_TRUE(trace.Failed());
    // A failed Open must leave tracing off, so that code asking IsEnabled does no work for a file
    // that is not there.
    EXPECT_FALSE(engine::Trace::IsEnabled());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Trace /nonexistent-dir/t.jsonl: cannot create the file"));
    engine::Log::SetConsoleEnabled(true);
}

} // namespace
