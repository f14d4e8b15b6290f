/*
 * Checks how JSON lines become an InputScript and how a script then reaches the input system. The
 * parsing tests hand text to ParseInputScript and look at the sorted events, the separate focus
 * and frame lists, the seed, the count of bad lines and what was logged. A shared fixture captures
 * the log, so a test can demand exactly one error or none. The last test gives a parsed script to
 * InputScriptPlayer, which has to be in the world's beforeInput list when the world starts, and
 * reads the result through the static Input queries.
 */
#include "app/InputScript.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/app/TempDir.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

using app::InputScript;
using app::ParseInputScript;
using Kind = app::ScriptedEvent::Kind;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Silencing the console does not silence the capture: the tests still read the error lines from
// log. GoogleTest builds a new fixture for each test, so no test sees lines captured by another.
class InputScriptParsing : public ::testing::Test {
protected:
    InputScriptParsing() { engine::Log::SetConsoleEnabled(false); }
    // The console switch is global to the process, so it has to be put back for the tests that run
    // afterwards.
    ~InputScriptParsing() override { engine::Log::SetConsoleEnabled(true); }
    LogCapture log;
};

TEST_F(InputScriptParsing, ReadsEveryEventKindInTimeOrder) {
    const char* text = "{\"time\": 0.5, \"press\": [10, 20]}\n"
                       "{\"time\": 1, \"down\": [1.5, 2.5]}\r\n"
                       "\n"
                       "{\"time\": 1.25, \"move\": [3, 4]}\n"
                       "  \n"
                       "{\"time\": 1.5, \"up\": true}\n"
                       "{\"time\": 2, \"stick\": [-1, 0.5]}\n"
                       "{\"key\": \"C\", \"time\": 2}\n"
                       "{\"time\": 0.25, \"key_down\": \"left\"}\n"
                       "{\"time\": 3, \"key_up\": \"left\"}";
    InputScript script = ParseInputScript(text, "in.jsonl");
    EXPECT_EQ(script.badLines, 0);
    EXPECT_EQ(log.Lines().size(), 0u);
    ASSERT_EQ(script.events.size(), 8u);
    struct Expected {
        double time;
        Kind kind;
        float x, y;
        const char* key;
        int line;
    };
    const Expected expected[] = {
        {0.25, Kind::KeyDown, 0, 0, "left", 9}, {0.5, Kind::Press, 10, 20, "", 1},
        {1, Kind::Down, 1.5, 2.5, "", 2},       {1.25, Kind::Move, 3, 4, "", 4},
        {1.5, Kind::Up, 0, 0, "", 6},           {2, Kind::Stick, -1, 0.5, "", 7},
        {2, Kind::Key, 0, 0, "C", 8},           {3, Kind::KeyUp, 0, 0, "left", 10},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const auto& e = script.events[i];
        EXPECT_DOUBLE_EQ(e.time, expected[i].time);
        EXPECT_EQ(e.kind, expected[i].kind);
        EXPECT_FLOAT_EQ(e.x, expected[i].x);
        EXPECT_FLOAT_EQ(e.y, expected[i].y);
        EXPECT_EQ(e.key, expected[i].key);
        EXPECT_EQ(e.line, expected[i].line);
    }
}

TEST_F(InputScriptParsing, ABadLineGivesOneErrorNamingFileAndLineAndTheRestIsKept) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // Each problem text only has to occur somewhere in the message. The dt and up pair appears in
    // both orders because the answer must not depend on field order. The step 1e-50 is above zero
    // as a double but becomes 0 as a float, so it has to be refused by the lower limit.
    const Case cases[] = {
        {"press at 1", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"{\"press\": [1, 2]}", "no \"time\""},
        {"{\"time\": 1}", "no event"},
        {"{\"time\": -1, \"up\": true}", "\"time\" must be game seconds >= 0"},
        {"{\"time\": \"1\", \"up\": true}", "\"time\" must be game seconds >= 0"},
        {"{\"time\": 1, \"press\": [1]}", "\"press\" must be [number, number]"},
        {"{\"time\": 1, \"stick\": [1, \"a\"]}", "\"stick\" must be [number, number]"},
        {"{\"time\": 1, \"up\": false}", "\"up\" must be true"},
        {"{\"time\": 1, \"focus\": 0}", "\"focus\" must be true or false"},
        {"{\"time\": 1, \"focus\": true, \"up\": true}", "more than one event"},
        {"{\"time\": 1, \"key\": 5}", "\"key\" must be a key name"},
        {"{\"time\": 1, \"key\": \"hyperspace\"}", "unknown key \"hyperspace\""},
        {"{\"time\": 1, \"press\": [1, 2], \"up\": true}", "more than one event"},
        {"{\"time\": 1, \"jump\": true}", "unknown field \"jump\""},
        {"{\"time\": 1, \"screen\": [540.5, 960]}", "\"screen\" must be [width, height] in whole pixels"},
        {"{\"time\": 1, \"screen\": [0, 960]}", "\"screen\" must be [width, height] in whole pixels"},
        {"{\"time\": 1, \"dt\": 0}", "\"dt\" must be seconds from 0.0001 to 1"},
        {"{\"time\": 1, \"dt\": 1e-50}", "\"dt\" must be seconds from 0.0001 to 1"},
        {"{\"time\": 1, \"dt\": 2}", "\"dt\" must be seconds from 0.0001 to 1"},
        {"{\"time\": 1, \"dt\": 0.1, \"up\": true}", "\"dt\" goes alone with \"time\""},
        {"{\"time\": 1, \"up\": true, \"dt\": 0.1}", "\"dt\" goes alone with \"time\""},
        {"{\"dt\": 0.1}", "no \"time\""},
        {"{\"seed\": -4}", "\"seed\" must be a whole number from 0 to 2^64-1"},
        {"{\"seed\": 4, \"time\": 0}", "\"seed\" stands alone on its line"},
        {"{\"time\": 1, \"up\": true, \"x\": [[[[...]]]]}", "nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // One capture serves the whole loop; without clearing it, the second case would find two
        // lines where one is expected.
        log.Clear();
        // A copy, because the nesting case is rewritten: its 11-character marker becomes 300
        // opening and 300 closing brackets, well beyond the 256 levels allowed.
        std::string line = c.line;
        // "[[[[...]]]]" stands for nesting deeper than any file may have.
        if (std::size_t dots = line.find("[[[[...]]]]"); dots != std::string::npos)
            line.replace(dots, 11, std::string(300, '[') + std::string(300, ']'));
        std::string text =
            std::string("{\"time\": 0, \"down\": [1, 1]}\n") + line + "\n{\"time\": 2, \"up\": true}\n";
        InputScript script = ParseInputScript(text, "bad.jsonl");
        EXPECT_EQ(script.badLines, 1);
        ASSERT_EQ(script.events.size(), 2u);
        EXPECT_EQ(script.events[1].line, 3);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(log.Lines()[0].message.rfind("Input file bad.jsonl:2: ", 0), 0u) << log.Lines()[0].message;
        EXPECT_NE(log.Lines()[0].message.find(c.problem), std::string::npos) << log.Lines()[0].message;
    }
}

// A recorded file: the seed, each frame's step in file order, and screen sizes among the events.
TEST_F(InputScriptParsing, FocusLinesAreKeptApartForTheHostInTimeOrder) {
    InputScript script = ParseInputScript("{\"time\": 6, \"focus\": true}\n"
                                          "{\"time\": 1, \"press\": [1, 2]}\n"
                                          "{\"time\": 4, \"focus\": false}",
                                          "in.jsonl");
    EXPECT_EQ(script.badLines, 0);
    ASSERT_EQ(script.events.size(), 1u);
    ASSERT_EQ(script.focus.size(), 2u);
    EXPECT_DOUBLE_EQ(script.focus[0].time, 4.0);
    EXPECT_FALSE(script.focus[0].focused);
    EXPECT_EQ(script.focus[0].line, 3);
    EXPECT_DOUBLE_EQ(script.focus[1].time, 6.0);
    EXPECT_TRUE(script.focus[1].focused);
}

TEST_F(InputScriptParsing, ARecordingBringsItsSeedFrameStepsAndScreenSizes) {
    const char* text = "{\"seed\": 18446744073709551615}\n"
                       "{\"time\": 0.016666668, \"dt\": 0.016666668}\n"
                       "{\"time\": 0.016666668, \"screen\": [1080, 1920]}\n"
                       "{\"time\": 0.05, \"dt\": 0.033333333}\n"
                       "{\"seed\": 3}\n";
    InputScript script = ParseInputScript(text, "rec.jsonl");
    EXPECT_EQ(script.seed, ~0ull);
    // Lines with dt go to frames and not to events, so the screen size is the only event here.
    ASSERT_EQ(script.frames.size(), 2u);
    EXPECT_FLOAT_EQ(script.frames[1].dt, 0.033333333f);
    EXPECT_DOUBLE_EQ(script.frames[1].time, 0.05);
    EXPECT_EQ(script.frames[1].line, 4);
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_EQ(script.events[0].kind, Kind::Screen);
    EXPECT_FLOAT_EQ(script.events[0].x, 1080.0f);
    EXPECT_EQ(script.badLines, 1);
    EXPECT_TRUE(log.Contains("rec.jsonl:5: a second \"seed\""));
}

TEST_F(InputScriptParsing, AnUnreadableFileIsOneError) {
    apptest::TempDir dir;
    // The fresh directory holds no such file. The failure shows in readable and in a single log
    // line.
    InputScript script = app::LoadInputScript(dir.File("missing.jsonl"));
    EXPECT_FALSE(script.readable);
    EXPECT_TRUE(log.Contains("missing.jsonl: cannot read it"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// The player hands an event over in the frame whose game time reaches it.
TEST(InputScriptPlayer, EventsCountInTheFrameTheirTimeIsReached) {
    // The start is put off because of a circle: the player needs the rig's input system, and the
    // world needs the player in beforeInput when it starts.
    testrig::Rig rig({.input = true}, testrig::StartLater{});
    app::InputScriptPlayer player(ParseInputScript("{\"time\": 0.05, \"press\": [7, 8]}\n"
                                                   "{\"time\": 0.1, \"key\": \"space\"}\n",
                                                   "in"),
                                  rig.Input());
    engine::World& world = rig.Start({.beforeInput = {&player}});
    std::vector<std::int64_t> pressed, released, keys;
    for (int frame = 1; frame <= 8; ++frame) {
        // The float nearest 1/60 lies slightly above it, so three steps add up to about
        // 0.0500000026 and reach 0.05 in frame 3 instead of just missing it. Six steps reach 0.1
        // the same way.
        world.Step(1.0f / 60.0f);
        if (engine::Input::PointerPressedThisFrame()) pressed.push_back(frame);
        if (engine::Input::PointerReleasedThisFrame()) released.push_back(frame);
        if (engine::Input::KeyPressedThisFrame("space")) keys.push_back(frame);
    }
    EXPECT_EQ(pressed, std::vector<std::int64_t>{3}); // 3 / 60 s = 0.05 s
    // A scripted press is a whole tap: the pointer goes down in frame 3 and is let go in frame 4
    // without an event of its own.
    EXPECT_EQ(released, std::vector<std::int64_t>{4});
    EXPECT_EQ(keys, std::vector<std::int64_t>{6});
    // The pointer keeps its last position after the release.
    EXPECT_EQ(engine::Input::PointerPosition(), engine::Vec2(7, 8));
    EXPECT_TRUE(player.Finished());
}

} // namespace
