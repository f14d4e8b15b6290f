// The haptics switch and its stored setting agree across runs: a run that finds vibration stored off
// gives no vibration, and the settings panel's toggle turns both back on together. Played headless,
// read back from the trace ("haptic" for each light impact that passes the switch).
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

// The settings button (top right), the haptics toggle and the panel's close button, in pixels of the
// 540 x 960 screen.
constexpr float kSettingsX = 485.0f, kSettingsY = 905.0f;
constexpr float kHapticsX = 365.0f, kHapticsY = 517.0f;
constexpr float kCloseX = 270.0f, kCloseY = 360.0f;

std::string Press(double time, float x, float y) {
    return json{{"time", time}, {"press", {x, y}}}.dump() + "\n";
}

struct Session {
    int vibrations = 0;
    std::vector<int> stored; // writes of "Settings/Haptics"
};

// Opens the panel at 2.5 s, presses the haptics toggle at 3 s when asked to, closes it at 3.5 s.
Session Play(const TempDir& dir, const std::string& name, bool toggle) {
    app::HostOptions o = Headless(dir, "data");
    o.scene = "BotsArena";
    o.seed = 3;
    o.inputFile = dir.Write(name + ".jsonl", Press(2.5, kSettingsX, kSettingsY) +
                                                 (toggle ? Press(3.0, kHapticsX, kHapticsY) : "") +
                                                 Press(3.5, kCloseX, kCloseY));
    o.seconds = 4.0;
    o.traceFile = dir.File(name + ".trace");
    EXPECT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    Session run;
    for (const json& e : TraceEvents(o.traceFile)) {
        if (e["event"] == "haptic") ++run.vibrations;
        if (e["event"] == "pref" && e["key"] == "Settings/Haptics") run.stored.push_back(e["value"]);
    }
    return run;
}

TEST(HapticsRun, VibrationStoredOffStaysOffInTheNextRunUntilTheToggleTurnsItOn) {
    TempDir dir;
    // Nothing stored: the settings button vibrates; the toggle turns vibration off before its own tap.
    const Session first = Play(dir, "off", true);
    EXPECT_EQ(first.stored, std::vector<int>{0});
    EXPECT_EQ(first.vibrations, 1);

    // Stored off: neither the settings button nor the close button vibrates.
    const Session second = Play(dir, "still-off", false);
    EXPECT_TRUE(second.stored.empty());
    EXPECT_EQ(second.vibrations, 0);

    // The toggle turns the setting and vibration on together: its own tap and the close button's.
    const Session third = Play(dir, "on", true);
    EXPECT_EQ(third.stored, std::vector<int>{1});
    EXPECT_EQ(third.vibrations, 2);
}

} // namespace
