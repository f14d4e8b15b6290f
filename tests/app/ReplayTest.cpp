// Recording what a player does in the window and replaying it: the recording carries the seed and every
// frame's step, so a replay runs the very frames that were played.
#include "app/InputScript.h"
#include "app/PlayerInput.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/app/HostRunSupport.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

using apptest::Headless;
using apptest::ReadFile;
using apptest::RunInProcess;
using apptest::TempDir;
using Kind = app::ScriptedEvent::Kind;

namespace {

// Calls on the player are held back until the world's next input step, which applies them and
// writes them to the recording with that frame. The test drives three frames, checks the live
// input between them, then parses the recording and compares it with what was done.
TEST(PlayerInput, AppliesTheFramesEventsAtItsInputStepAndRecordsThemWithTheFrameAndItsStep) {
    TempDir dir;
    testrig::Rig rig({.input = true, .screenWidth = 540, .screenHeight = 960}, testrig::StartLater{});
    engine::InputSystem& input = rig.Input();
    app::PlayerInput player(input);
    ASSERT_TRUE(player.Record(dir.File("rec.jsonl"), 42));
    engine::World& world = rig.Start({.beforeInput = {&player}});

    player.PointerDown(100, 200);
    player.PointerMove(110, 210);
    player.PointerMove(120, 220); // the frame's moves fold into the last
    player.KeyDown("c");
    player.Stick(0.5f, -1.0f);
    EXPECT_FALSE(engine::Input::PointerHeld()) << "held until the next frame's input step";
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(engine::Input::PointerHeld());
    EXPECT_EQ(engine::Input::PointerPosition(), engine::Vec2(120, 220));
    EXPECT_TRUE(engine::Input::KeyPressedThisFrame("c"));
    // The size is changed on the input system itself, not through the player, and must still turn
    // up in the recording as a Screen event of the next frame.
    input.SetScreenSize(1080, 1920);
    player.PointerUp();
    player.KeyUp("c");
    world.Step(0.025f);
    // A frame without any input: it still needs its own step in the recording, or a replay would
    // lose it.
    world.Step(0.0333f);
    EXPECT_FALSE(engine::Input::PointerHeld());
    EXPECT_FALSE(player.Failed());

    // The player is still alive here, so the frames must be readable from disk without waiting for
    // it to be destroyed.
    app::InputScript script = app::ParseInputScript(ReadFile(dir.File("rec.jsonl")), "rec.jsonl");
    EXPECT_EQ(script.badLines, 0);
    EXPECT_EQ(script.seed, 42u);
    ASSERT_EQ(script.frames.size(), 3u);
    // Compared exactly, not within a tolerance: the text must hold enough digits to give back the
    // same float, or a replay would drift.
    EXPECT_EQ(script.frames[0].dt, 1.0f / 60.0f);
    EXPECT_EQ(script.frames[1].dt, 0.025f);
    EXPECT_EQ(script.frames[2].dt, 0.0333f);
    EXPECT_EQ(script.frames[2].time, world.Clock().time) << "times come back to the last bit";
    std::vector<Kind> kinds;
    for (const auto& e : script.events)
        kinds.push_back(e.kind);
    // The opening Screen event is the starting size of 540 by 960, recorded without a call. The
    // two moves leave one Move, at x 120, so the stick is event 4, the new size event 5 and the
    // release event 6.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Screen, Kind::Down, Kind::Move, Kind::KeyDown, Kind::Stick,
                                        Kind::Screen, Kind::Up, Kind::KeyUp}));
    EXPECT_EQ(script.events[2].x, 120.0f);
    EXPECT_EQ(script.events[4].y, -1.0f);
    EXPECT_EQ(script.events[5].x, 1080.0f);
    // An event carries the time of the frame that applied it, here the second.
    EXPECT_EQ(script.events[6].time, script.frames[1].time);
}

TEST(PlayerInput, AFileThatCannotBeWrittenIsOneErrorLine) {
    testrig::Rig rig({.input = true}, testrig::StartLater{});
    app::PlayerInput player(rig.Input());
    engine::LogCapture log;
    // The error is still captured while the console is off.
    engine::Log::SetConsoleEnabled(false);
    EXPECT_FALSE(player.Record("/no/such/dir/rec.jsonl", 1));
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(player.Failed());
    EXPECT_TRUE(log.Contains("Recording /no/such/dir/rec.jsonl: cannot write it"));
}

// One press on the start screen once Start has been announced, then a turn.
std::string Played(int frames, float dt, std::uint64_t seed) {
    // Builds a recording by hand: the seed, then one line for each frame with its end time and
    // step.
    std::string text = "{\"seed\": " + std::to_string(seed) + "}\n";
    double time = 0;
    for (int i = 0; i < frames; ++i) {
        // The float step is widened and summed as a double so that each written time is the one
        // the replayed frame really reaches; a difference would bring the warning tested further
        // down. The plain format writes the shortest text that reads back to the same double.
        time += static_cast<double>(dt);
        text += "{\"time\": " + fmt::format("{}", time) +
                ", \"dt\": " + fmt::format("{}", static_cast<double>(dt)) + "}\n";
    }
    // These two lines can stand after all the frames because events are sorted by time when
    // parsed.
    return text + "{\"time\": 2.5, \"press\": [270, 700]}\n{\"time\": 3, \"stick\": [1, 0]}\n";
}

TEST(Replay, AHeadlessReplayRunsTheRecordedFramesWithTheRecordedSeedAndThenItsOwnStep) {
    TempDir dir;
    // The name gives each run its own data directory, script and trace, so nothing stored by one
    // run reaches the next. The pair returned is the printed output and the trace.
    auto run = [&](const std::string& name, const std::string& script, std::optional<std::uint64_t> seed) {
        app::HostOptions o = Headless(dir, name);
        o.inputFile = dir.Write(name + ".jsonl", script);
        o.traceFile = dir.File(name + ".trace");
        o.seconds = 6.0;
        o.seed = seed;
        apptest::Outcome outcome = RunInProcess(o);
        EXPECT_EQ(outcome.exitCode, app::kExitOk) << outcome.printed;
        return std::make_pair(outcome.printed, ReadFile(o.traceFile));
    };
    // 90 frames of 1/30 s reach 3 s; the other 3 s go at the default 1/60.
    const auto recorded = run("recorded", Played(90, 1.0f / 30.0f, 7), std::nullopt);
    // 90 recorded frames plus 3 s at 60 frames a second, which is 180, make 270.
    EXPECT_NE(recorded.first.find("frames=270 "), std::string::npos) << recorded.first;
    const auto again = run("again", Played(90, 1.0f / 30.0f, 7), std::nullopt);
    EXPECT_EQ(again.second, recorded.second) << "the same recording, the same run";
    // The file says 8 but the option says 7, so the match must be the one recorded with 7.
    const auto seeded = run("seeded", Played(90, 1.0f / 30.0f, 8), std::uint64_t{7});
    // The text runs to the end of its trace line, newline included, so the remainder begins at the
    // next line and can be compared byte for byte with the first run.
    const std::string said = "in place of the input file's seed 8\"}\n";
    const std::size_t saidAt = seeded.second.find(said);
    ASSERT_NE(saidAt, std::string::npos) << "one line says which seed won";
    EXPECT_EQ(seeded.second.substr(saidAt + said.size()), recorded.second)
        << "a --seed given wins over the file's";
    // With no seed option the file's 8 counts; a different trace shows that the seed in the file
    // is really used.
    const auto other = run("other", Played(90, 1.0f / 30.0f, 8), std::nullopt);
    EXPECT_NE(other.second, recorded.second) << "another seed, another match";
}

TEST(Replay, AFrameThatEndsAtAnotherTimeThanRecordedIsOneWarning) {
    TempDir dir;
    app::HostOptions o = Headless(dir, "data");
    // The first frame ends near 0.02 s where the file says 0.5, the second near 0.04 s where it
    // says 0.6. Both disagree, yet only the first is reported. The long number in the message is
    // the float 0.02 written out as a double.
    o.inputFile = dir.Write("drift.jsonl", "{\"time\": 0.5, \"dt\": 0.02}\n{\"time\": 0.6, \"dt\": 0.02}\n");
    o.frames = 3;
    engine::LogCapture log;
    apptest::Outcome outcome = RunInProcess(o);
    EXPECT_EQ(outcome.exitCode, app::kExitOk);
    EXPECT_TRUE(
        log.Contains("drift.jsonl:1: the frame reached 0.019999999552965164 s of game time, the recording "
                     "0.5 s",
                     engine::LogLevel::Warning));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // Two recorded frames and one more at the default step: the mismatch does not stop the run.
    EXPECT_NE(outcome.printed.find("frames=3 "), std::string::npos);
}

// The window hidden after the 60th recorded frame for 1.2345 s and shown again: the recording notes
// both at the run's time (game time plus the seconds paused), and the replay pauses after that same
// frame for those very seconds, traced as the window's pause was.
TEST(Replay, AWindowHiddenInTheRecordingPausesTheReplayAfterTheSameFrameForTheSameSeconds) {
    TempDir dir;
    const std::string recording = dir.File("hidden.jsonl");
    {
        // The inner block ends the recording's rig and player before the host run starts its own
        // engine.
        testrig::Rig rig({.input = true, .screenWidth = 540, .screenHeight = 960}, testrig::StartLater{});
        app::PlayerInput player(rig.Input());
        ASSERT_TRUE(player.Record(recording, 7));
        engine::World& world = rig.Start({.beforeInput = {&player}});
        for (int frame = 1; frame <= 90; ++frame) {
            world.Step(1.0f / 30.0f);
            if (frame != 60) continue;
            // Both calls fall between frames 60 and 61, at about 2 s of game time. The clock
            // stands still while hidden, so the second time has to be given as the clock plus the
            // seconds paused.
            player.Focus(false, world.Clock().time);
            player.Focus(true, world.Clock().time + 1.2345);
        }
        EXPECT_FALSE(player.Failed());
    }
    app::HostOptions o = Headless(dir, "data");
    o.inputFile = recording;
    o.traceFile = dir.File("hidden.trace");
    o.seconds = 3.5;
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    std::vector<nlohmann::json> pauses;
    for (const nlohmann::json& e : apptest::TraceEvents(o.traceFile))
        if (e["event"] == "pause" || e["event"] == "resume") pauses.push_back(e);
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0]["frame"], 60);
    EXPECT_EQ(pauses[0]["reason"], "hidden");
    EXPECT_EQ(pauses[1]["frame"], 60) << "no frame runs while hidden";
    EXPECT_EQ(pauses[1]["reason"], "shown");
    // At 1/60 s the pause is about 74.07 frames; rounding up to 75 would give 1.25 s. The length
    // comes from two recorded times, so its last bits may differ, which this comparison allows.
    EXPECT_DOUBLE_EQ(pauses[1]["paused"].get<double>(), 1.2345) << "not rounded up to whole frames";
}

} // namespace
