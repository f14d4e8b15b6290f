// The haptics switch and its stored setting agree across runs: a run that finds vibration stored off
// gives no vibration, and the settings panel's toggle turns both back on together. Played headless,
// read back from the trace ("haptic" for each light impact that passes the switch).
#include "tests/app/HostRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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
using apptest::RunInProcess;
using apptest::TempDir;
using apptest::TraceEvents;
using nlohmann::json;

namespace {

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
