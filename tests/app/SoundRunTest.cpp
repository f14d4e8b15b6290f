// Sound and pausing seen from outside: the trace's "sound" events of whole headless matches, the
// settings panel's sound toggle, and the focus lines that pause a run.
#include "tests/app/HostRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using apptest::Headless;
using apptest::kCloseX;
using apptest::kCloseY;
using apptest::kSettingsX;
using apptest::kSettingsY;
using apptest::kSoundX;
using apptest::kSoundY;
using apptest::Press;
using apptest::RunInProcess;
using apptest::TempDir;
using apptest::TraceEvents;
using nlohmann::json;

namespace {

// A press on the start screen, in pixels of the 540 x 960 screen.
constexpr float kStartX = 270.0f, kStartY = 700.0f;

// Ends with a newline, so its result can be joined with + to the lines that Press makes.
std::string Focus(double time, bool focused) {
    return json{{"time", time}, {"focus", focused}}.dump() + "\n";
}

// Copies the events of one kind in trace order. The tests lean on that order: they pair two lists
// by index, read the first sound, or take the last "end". A kind that never occurs gives an empty
// list, so sizes are asserted before two lists are indexed side by side.
std::vector<json> Select(const std::vector<json>& events, const std::string& kind) {
    std::vector<json> picked;
    for (const json& e : events)
        if (e["event"] == kind) picked.push_back(e);
    return picked;
}

// Repeats are kept and the order is that of the trace, so the same list serves to count a sound
// and to tell which was heard first.
std::vector<std::string> SoundNames(const std::vector<json>& events) {
    std::vector<std::string> names;
    for (const json& e : Select(events, "sound"))
        names.push_back(e["name"]);
    return names;
}

// Six matches share one input file and differ in seed, data directory and trace. With a directory
// per seed, nothing stored by one match reaches the next.
TEST(SoundRun, EveryCrashPlaysItsOwnSoundOnceInTheFrameOfTheDeathAndTheOutcomeItsCue) {
    TempDir dir;
    const std::string input = dir.Write("start.jsonl", Press(2.5, kStartX, kStartY));
    // Summed over the seeds, because a match without deaths would pass the pairing below by
    // comparing two empty lists.
    int deathsSeen = 0;
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        app::HostOptions o = Headless(dir, "data" + std::to_string(seed));
        o.inputFile = input;
        // The run ends a second after Win or Lose, which leaves room for the outcome's cue to
        // reach the trace.
        o.untilOutcome = true;
        o.seed = static_cast<std::uint64_t>(seed);
        o.traceFile = dir.File("t" + std::to_string(seed) + ".jsonl");
        ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
        const std::vector<json> events = TraceEvents(o.traceFile);

        std::vector<json> crashes;
        for (const json& e : Select(events, "sound"))
            if (e["name"] == "Sounds/CrashPlayer" || e["name"] == "Sounds/CrashRival") crashes.push_back(e);
        const std::vector<json> deaths = Select(events, "death");
        // Fatal on purpose: the loop below reads both lists with one index.
        ASSERT_EQ(crashes.size(), deaths.size());
        // The i-th crash must belong to the i-th death. This holds for two deaths in one frame
        // only if both kinds of event are written in the same order.
        for (std::size_t i = 0; i < deaths.size(); ++i) {
            EXPECT_EQ(crashes[i]["frame"], deaths[i]["frame"]);
            EXPECT_EQ(crashes[i]["name"], deaths[i]["player"] ? "Sounds/CrashPlayer" : "Sounds/CrashRival");
        }
        deathsSeen += static_cast<int>(deaths.size());

        const std::vector<std::string> names = SoundNames(events);
        const std::string outcome = Select(events, "end").back()["state"];
        auto count = [&](const std::string& name) { return std::count(names.begin(), names.end(), name); };
        EXPECT_EQ(count("Sounds/MatchStart"), 1);
        // The other outcome's cue must be absent: a won match expects one Sounds/Win and no
        // Sounds/Lose.
        EXPECT_EQ(count("Sounds/Win"), outcome == "Win" ? 1 : 0);
        EXPECT_EQ(count("Sounds/Lose"), outcome == "Lose" ? 1 : 0);
        EXPECT_EQ(count("Sounds/EngineHum"), 1); // one voice for the whole drive
    }
    // More than 6 deaths in 6 matches means that at least one match had two or more, so the
    // pairing by index was tried on a list longer than one.
    EXPECT_GT(deathsSeen, 6);
}

// Both runs use the same data directory, since the choice stored by the first is what the second
// has to find. The presses are the same too: the one at 3.0 s stores 0 in the first run and 1 in
// the second.
TEST(SoundRun, TheSoundToggleMutesAtOnceAndItsStoredChoiceIsAppliedAtTheNextStart) {
    TempDir dir;
    app::HostOptions o = Headless(dir, "data");
    o.seed = 2;
    o.inputFile = dir.Write("mute.jsonl", Press(2.5, kSettingsX, kSettingsY) + Press(3.0, kSoundX, kSoundY) +
                                              Press(3.5, kCloseX, kCloseY) + Press(4.0, kStartX, kStartY));
    // Played to the outcome, so that the silence covers crashes and the end cue and not just the
    // start.
    o.untilOutcome = true;
    o.traceFile = dir.File("mute.trace");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    std::vector<json> events = TraceEvents(o.traceFile);
    // Stays -1 if the preference is never stored, which the assertion after the loop reports.
    std::int64_t mutedInFrame = -1;
    for (const json& e : Select(events, "pref"))
        if (e["key"] == "Settings/Sound") {
            EXPECT_EQ(e["value"], 0);
            mutedInFrame = e["frame"];
        }
    ASSERT_GE(mutedInFrame, 0) << "the sound toggle was not pressed";
    // The settings button's click is heard; after the toggle nothing is, though the match is played.
    EXPECT_EQ(SoundNames(events), std::vector<std::string>{"Sounds/Click"});
    // Strictly earlier: the click of the press that mutes would fall in the muting frame itself
    // and must not be heard.
    for (const json& e : Select(events, "sound"))
        EXPECT_LT(e["frame"], mutedInFrame);
    // Silence proves something only if there was something to hear, and a death would otherwise
    // have played a crash.
    EXPECT_FALSE(Select(events, "death").empty());

    // Stored off, the next run is silent from its start; a press on the toggle turns sound back on, and
    // its own click is the first thing heard.
    o.inputFile =
        dir.Write("unmute.jsonl", Press(2.5, kSettingsX, kSettingsY) + Press(3.0, kSoundX, kSoundY) +
                                      Press(3.5, kCloseX, kCloseY) + Press(4.0, kStartX, kStartY));
    o.untilOutcome = false;
    // One second after the start press at 4.0 s is enough for the match's opening sound.
    o.seconds = 5.0;
    o.traceFile = dir.File("unmute.trace");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    events = TraceEvents(o.traceFile);
    const std::vector<std::string> names = SoundNames(events);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Sounds/Click"); // the toggle's, once unmuted
    std::int64_t unmutedInFrame = -1;
    for (const json& e : Select(events, "pref"))
        if (e["key"] == "Settings/Sound" && e["value"] == 1) unmutedInFrame = e["frame"];
    // Sound is back before the toggle's click is played, so both carry the same frame. The
    // settings button's click at 2.5 s came while still muted and is not in the list.
    EXPECT_EQ(Select(events, "sound")[0]["frame"], unmutedInFrame);
    EXPECT_NE(std::find(names.begin(), names.end(), "Sounds/MatchStart"), names.end());
}

// Two runs with the same seed and start press, one of them with focus lines added, must give the
// same game. The second gets its own data directory, so that nothing stored by the first can make
// them differ.
TEST(SoundRun, LosingFocusStopsGameTimeAndTheRunResumesWhereItWas) {
    TempDir dir;
    app::HostOptions o = Headless(dir, "plain");
    o.seed = 4;
    o.seconds = 8.0;
    o.inputFile = dir.Write("plain.jsonl", Press(2.5, kStartX, kStartY));
    o.traceFile = dir.File("plain.trace");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    const std::vector<json> plain = TraceEvents(o.traceFile);

    // Hidden at 4 s, shown again two seconds later: at 6 s of the run's time, 4 s of game time.
    o.dataDir = dir.File("paused");
    o.inputFile =
        dir.Write("paused.jsonl", Press(2.5, kStartX, kStartY) + Focus(4.0, false) + Focus(6.0, true));
    o.traceFile = dir.File("paused.trace");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    const std::vector<json> paused = TraceEvents(o.traceFile);

    const std::vector<json> pauses = Select(paused, "pause"), resumes = Select(paused, "resume");
    ASSERT_EQ(pauses.size(), 1u);
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_DOUBLE_EQ(pauses[0]["time"].get<double>(), 4.0);
    EXPECT_EQ(resumes[0]["frame"], pauses[0]["frame"]); // no frame ran in between
    EXPECT_DOUBLE_EQ(resumes[0]["time"].get<double>(), 4.0);
    // Counted in the run's time, 6.0 - 4.0 = 2.0, while game time stands at 4.0 throughout.
    EXPECT_NEAR(resumes[0]["paused"].get<double>(), 2.0, 1e-6);

    // Apart from the pause itself, the game is the same to the frame: nothing moved while paused.
    std::vector<json> game;
    // The search for "host: " is held to position 0, so only messages that begin with it are
    // dropped; one that has it further on is still compared.
    for (const json& e : paused)
        if (e["event"] != "pause" && e["event"] != "resume" &&
            !(e["event"] == "log" && e["message"].get<std::string>().rfind("host: ", 0) == 0))
            game.push_back(e);
    // Pause and resume are not filtered here, so a pause in the plain run would show up as a
    // difference.
    std::vector<json> plainGame;
    for (const json& e : plain)
        if (!(e["event"] == "log" && e["message"].get<std::string>().rfind("host: ", 0) == 0))
            plainGame.push_back(e);
    // Compares whole events, frame and time included, so a shift of a single frame fails. The
    // "end" event is among them, so the 8 seconds have to be game time: the paused run lasts 10
    // seconds of its own time.
    EXPECT_EQ(game, plainGame);
    EXPECT_FALSE(SoundNames(game).empty());
}

// No line gives the focus back, so the run has to resume by itself instead of waiting for ever.
TEST(SoundRun, APauseThatNoLineEndsResumesWithAWarning) {
    TempDir dir;
    app::HostOptions o = Headless(dir, "data");
    o.seconds = 3.0;
    o.inputFile = dir.Write("hide.jsonl", Focus(1.0, false));
    o.traceFile = dir.File("hide.trace");
    EXPECT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    const std::vector<json> events = TraceEvents(o.traceFile);
    EXPECT_EQ(Select(events, "pause").size(), 1u);
    EXPECT_EQ(Select(events, "resume").size(), 1u);
    // Each matching log line adds 1, and exactly one is expected, so a warning repeated while
    // paused would fail as well.
    int warnings = 0;
    for (const json& e : Select(events, "log"))
        warnings +=
            e["level"] == "warning" && e["message"].get<std::string>().find("focus") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // The run still plays its full 3 seconds of game time after the pause at 1 s.
    EXPECT_DOUBLE_EQ(Select(events, "end")[0]["time"].get<double>(), 3.0);
}

} // namespace
