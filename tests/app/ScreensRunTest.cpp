// Round after round through the screens, headless from the scene files: the start press, the match,
// the end screen's button, the scene swap, the next level on the label.
#include "engine/core/Random.h"
#include "tests/app/HostRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using apptest::Headless;
using apptest::kCloseX;
using apptest::kCloseY;
using apptest::kHapticsX;
using apptest::kHapticsY;
using apptest::kSettingsX;
using apptest::kSettingsY;
using apptest::Press;
using apptest::ReadFile;
using apptest::RunInProcess;
using apptest::TempDir;
using apptest::TraceEvents;
using nlohmann::json;

namespace {

// The end screen's button: 500 x 160 canvas units centred at a quarter of the height, on a 1080 x 1920
// reference drawn at half size on the 540 x 960 screen.
constexpr float kEndButtonX = 270.0f;
constexpr float kEndButtonY = 240.0f;

// One press at the end button's position every second. In Start it is outside the settings button,
// so it starts the match; on the end screen it presses the button; in the match it does nothing.
std::string PressEverySecond(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += json{{"time", 2.5 + i}, {"press", {kEndButtonX, kEndButtonY}}}.dump() + "\n";
    return lines;
}

TEST(ScreensRun, ThreeWonMatchesInARowEachEndedByTheEndButtonSwapTheSceneAndAdvanceTheLabel) {
    TempDir dir;
    app::HostOptions o = Headless(dir, "data");
    o.scene = "BotsArena";
    o.seed = 3;
    // Computer cars' matches last about 20 s, a few over a minute.
    o.inputFile = dir.Write("presses.jsonl", PressEverySecond(300));
    o.seconds = 300.0;
    o.traceFile = dir.File("trace.jsonl");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);

    // What happened, in order: scene swaps, results and the label's text.
    std::vector<std::string> story;
    int errors = 0;
    for (const json& e : TraceEvents(o.traceFile)) {
        if (e["event"] == "scene" && e["scene"] == "BotsArena" && e["op"] != "active")
            story.push_back(e["op"].get<std::string>());
        if (e["event"] == "state" && (e["state"] == "Win" || e["state"] == "Lose"))
            story.push_back(e["state"].get<std::string>());
        if (e["event"] == "level_label") story.push_back(e["text"].get<std::string>());
        if (e["event"] == "log" && e["level"] == "error") {
            ++errors;
            ADD_FAILURE() << e.dump();
        }
    }
    ASSERT_GE(story.size(), 14u);
    // The label is written while the scene is built, just before its "loaded" event.
    const std::vector<std::string> expected = {"Level 1", "loaded",   "Win",      "unloaded", "Level 2",
                                               "loaded",  "Win",      "unloaded", "Level 3",  "loaded",
                                               "Win",     "unloaded", "Level 4",  "loaded"};
    EXPECT_EQ(std::vector<std::string>(story.begin(), story.begin() + 14), expected);
    EXPECT_EQ(errors, 0);
}

TEST(ScreensRun, TheSettingsPanelBlocksTheStartWhileOpenAndItsToggleIsStoredForTheNextRun) {
    TempDir dir;
    app::HostOptions o = Headless(dir, "data");
    o.scene = "BotsArena";
    o.seed = 3;
    o.inputFile = dir.Write("settings.jsonl", Press(2.5, kSettingsX, kSettingsY) + Press(3.0, 270, 700) +
                                                  Press(3.5, kHapticsX, kHapticsY) +
                                                  Press(4.0, kCloseX, kCloseY) + Press(4.5, 270, 700));
    o.seconds = 5.0;
    o.traceFile = dir.File("settings.jsonl.trace");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    double inGameAt = -1.0;
    std::vector<int> stored;
    for (const json& e : TraceEvents(o.traceFile)) {
        if (e["event"] == "state" && e["state"] == "InGame" && inGameAt < 0) inGameAt = e["time"];
        if (e["event"] == "pref" && e["key"] == "Settings/Haptics") stored.push_back(e["value"]);
        if (e["event"] == "log") {
            EXPECT_NE(e["level"], "error") << e.dump();
        }
    }
    // The press at 3 s fell while the panel was open; the one at 4.5 s, after it closed, starts.
    EXPECT_GT(inGameAt, 4.4);
    EXPECT_LT(inGameAt, 4.7);
    EXPECT_EQ(stored, std::vector<int>{0});

    // The next run in the same data directory: a second click turns it back on.
    o.inputFile =
        dir.Write("again.jsonl", Press(2.5, kSettingsX, kSettingsY) + Press(3.0, kHapticsX, kHapticsY));
    o.seconds = 3.5;
    o.traceFile = dir.File("again.trace");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    stored.clear();
    for (const json& e : TraceEvents(o.traceFile))
        if (e["event"] == "pref" && e["key"] == "Settings/Haptics") stored.push_back(e["value"]);
    EXPECT_EQ(stored, std::vector<int>{1});
}

// A burst of eleven presses on the end screen's button within half a second: the first one swaps
// the scene behind the curtain; the curtain then takes the rest, and the loader would refuse a second
// swap anyway. One reload, one level start, no error.
TEST(ScreensRun, ABurstOfPressesOnTheEndButtonGivesOneReloadAndOneLevelStart) {
    TempDir dir;
    app::HostOptions o = Headless(dir, "data");
    o.scene = "BotsArena";
    o.seed = 3; // won at about 24.5 s
    std::string presses = Press(2.5, kEndButtonX, kEndButtonY);
    for (int i = 0; i <= 10; ++i)
        presses += Press(26.0 + 0.05 * i, kEndButtonX, kEndButtonY);
    o.inputFile = dir.Write("burst.jsonl", presses);
    o.seconds = 30.0;
    o.traceFile = dir.File("burst.trace");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    int reloads = 0, levelStarts = 0;
    bool won = false;
    for (const json& e : TraceEvents(o.traceFile)) {
        if (e["event"] == "state" && e["state"] == "Win") won = true;
        if (won && e["event"] == "scene" && e["scene"] == "BotsArena" && e["op"] == "loaded") ++reloads;
        if (won && e["event"] == "sdk" && e["call"] == "level_started") ++levelStarts;
        if (e["event"] == "log") {
            EXPECT_NE(e["level"], "error") << e.dump();
        }
    }
    ASSERT_TRUE(won) << "the match was to be won before the burst";
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(levelStarts, 1);
}

// A drag that begins high on the screen, far above the stick's usual place, steers: held to the right,
// it takes the player's car over the arena's right edge.
TEST(ScreensRun, ADragAnywhereOffTheButtonsSteersTheCar) {
    TempDir dir;
    app::HostOptions o = Headless(dir, "data");
    o.seed = engine::Random::kDefaultSeed; // no trail in the way of the car
    o.inputFile =
        dir.Write("drag.jsonl", Press(2.5, 270, 200) + json{{"time", 4.0}, {"down", {270, 800}}}.dump() +
                                    "\n" + json{{"time", 4.1}, {"move", {470, 800}}}.dump() + "\n");
    o.seconds = 14.0;
    o.traceFile = dir.File("drag.trace");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    bool fellOffTheRight = false;
    for (const json& e : TraceEvents(o.traceFile))
        if (e["event"] == "death" && e["player"] == true)
            fellOffTheRight = e["ground"] == true && e["x"].get<double>() > 39.0;
    EXPECT_TRUE(fellOffTheRight);
}
} // namespace

// A gamepad through the input file: its south button (the key "pad_south") starts the match and presses
// the end screen's button; its stick held right turns the car over the right edge, as the on-screen
// stick does. Presses in the match do nothing.
TEST(ScreensRun, AGamepadsSouthButtonStartsTheMatchAndGoesOnFromTheEndScreenAndItsStickSteers) {
    TempDir dir;
    app::HostOptions o = Headless(dir, "data");
    o.seed = 7;
    std::string input = json{{"time", 2.5}, {"key", "pad_south"}}.dump() + "\n" +
                        json{{"time", 3.5}, {"stick", {1, 0}}}.dump() + "\n";
    for (int i = 0; i < 40; ++i)
        input += json{{"time", 4.0 + i}, {"key", "pad_south"}}.dump() + "\n";
    o.inputFile = dir.Write("pad.jsonl", input);
    o.seconds = 45.0;
    o.traceFile = dir.File("trace.jsonl");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);

    std::vector<std::string> story;
    double deathX = -1.0;
    for (const json& e : TraceEvents(o.traceFile)) {
        if (e["event"] == "state" && (e["state"] == "InGame" || e["state"] == "Win" || e["state"] == "Lose"))
            story.push_back(e["state"].get<std::string>());
        if (e["event"] == "scene" && e["scene"] == "Game" && e["op"] != "active")
            story.push_back(e["op"].get<std::string>());
        if (e["event"] == "death" && e["player"] == true && deathX < 0) deathX = e["x"].get<double>();
        if (e["event"] == "log" && e["level"] == "error") ADD_FAILURE() << e.dump();
    }
    ASSERT_GE(story.size(), 6u);
    const std::vector<std::string> expected = {"loaded", "InGame", "Lose", "unloaded", "loaded", "InGame"};
    EXPECT_EQ(std::vector<std::string>(story.begin(), story.begin() + 6), expected);
    EXPECT_GT(deathX, 28.0) << "held right, the car should leave by the right edge (x = 40)";
}

// The settings panel on a gamepad: start opens it from the start screen with the first toggle
// highlighted; the d-pad moves the highlight, south clicks what it is on and east closes the panel.
// Neither south nor east starts the match behind the panel, nor does the south press that closes it;
// once it is closed, south starts. Opened by touch, the panel's first south press only shows the
// highlight. The keyboard works it the same way: the arrows, Enter, and Escape to close.
namespace {

struct PadPanelRun {
    const char* name;
    std::string input;
    double toggledAt; // when Settings/Haptics is stored (0, vibration off)
    double inGameAt;  // when the match starts
    int clicks;       // button clicks heard, the settings button's included
};

void PrintTo(const PadPanelRun& run, std::ostream* os) {
    *os << run.name;
}

class ScreensRunPadPanel : public ::testing::TestWithParam<PadPanelRun> {};

std::string Key(double time, const char* name, const char* kind = "key") {
    return json{{"time", time}, {kind, name}}.dump() + "\n";
}

TEST_P(ScreensRunPadPanel, TheSettingsPanelWorksFromAGamepadOrKeysWithoutStartingTheMatchBehindIt) {
    const PadPanelRun& run = GetParam();
    TempDir dir;
    app::HostOptions o = Headless(dir, "data");
    o.seed = 7;
    o.inputFile = dir.Write("pad.jsonl", run.input);
    o.seconds = 5.0;
    o.traceFile = dir.File("trace.jsonl");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    double inGameAt = -1.0;
    std::vector<double> storedAt;
    int clicks = 0;
    for (const json& e : TraceEvents(o.traceFile)) {
        if (e["event"] == "state" && e["state"] == "InGame" && inGameAt < 0) inGameAt = e["time"];
        if (e["event"] == "pref" && e["key"] == "Settings/Haptics") {
            EXPECT_EQ(e["value"], 0);
            storedAt.push_back(e["time"]);
        }
        if (e["event"] == "sound" && e["name"] == "Sounds/Click" && inGameAt < 0) ++clicks;
        if (e["event"] == "log") {
            EXPECT_NE(e["level"], "error") << e.dump();
        }
    }
    ASSERT_EQ(storedAt.size(), 1u) << "the vibration toggle was to be clicked once";
    EXPECT_NEAR(storedAt[0], run.toggledAt, 0.05);
    EXPECT_NEAR(inGameAt, run.inGameAt, 0.05) << "the match started behind the panel, or not after it";
    EXPECT_EQ(clicks, run.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Pads, ScreensRunPadPanel,
    ::testing::Values(
        // Open, click the toggle, down twice to Close and click it; open again, close by east, start.
        PadPanelRun{"OpenedByStart",
                    Key(2.5, "pad_start") + Key(3.0, "pad_south") + Key(3.2, "pad_down") +
                        Key(3.3, "pad_down") + Key(3.5, "pad_south") + Key(3.8, "pad_start") +
                        Key(4.0, "pad_east") + Key(4.3, "pad_south"),
                    3.0, 4.32, 5},
        // Opened by touch: the first south shows the highlight, the second clicks the toggle; up from the
        // first toggle comes round to Close.
        PadPanelRun{"OpenedByTouch",
                    Press(2.5, kSettingsX, kSettingsY) + Key(3.0, "pad_south") + Key(3.3, "pad_south") +
                        Key(3.6, "pad_up") + Key(3.8, "pad_south") + Key(4.2, "pad_south"),
                    3.3, 4.22, 3},
        // Opened by the mouse: the first Enter shows the highlight, the second clicks the toggle; down
        // twice to Close and Enter clicks it. Opened again, Escape closes it; Enter, Space and Escape
        // with the panel closed do nothing, and a press starts.
        PadPanelRun{"Keyboard",
                    Press(2.5, kSettingsX, kSettingsY) + Key(2.9, "enter") + Key(3.1, "enter") +
                        Key(3.3, "down") + Key(3.4, "down") + Key(3.6, "enter") +
                        Press(3.8, kSettingsX, kSettingsY) + Key(4.0, "escape", "key_down") +
                        Key(4.1, "escape", "key_up") + Key(4.2, "enter") + Key(4.25, "space") +
                        Key(4.3, "escape") + Press(4.5, 270, 700),
                    3.1, 4.52, 5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
