/*
 * Feeds argument lists to ParseHostOptions and looks only at the result it returns; no host is
 * started. Both tests walk a table: one pairs a command line with a check on the parsed options,
 * the other pairs it with a piece of the expected error text. Each case is parsed on its own, so
 * nothing carries over from one to the next. A new option or limit is covered by adding a row,
 * without touching the loops.
 */
#include "app/HostOptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using app::HostOptions;
using app::ParseHostOptions;

namespace {

// Used only for SCOPED_TRACE, so a failure inside a loop shows which command line it came from. An
// empty list gives an empty text.
std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args)
        text += a + " ";
    return text;
}

TEST(HostOptions, GoodCommandLinesSetWhatTheySay) {
    struct Case {
        std::vector<std::string> args;
        // Looks only at the fields its case is about; the defaults are checked once, by the case
        // with no arguments.
        std::function<void(const HostOptions&)> check;
    };
    const std::vector<Case> cases = {
        {{},
         [](const HostOptions& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.HasStopOption());
             // The seed is optional, so a missing one stays distinct from the explicit `--seed 0`
             // further down.
             EXPECT_FALSE(o.seed.has_value());
             EXPECT_DOUBLE_EQ(o.deltaTime, 1.0 / 60.0);
             EXPECT_EQ(o.width, 540);
             EXPECT_EQ(o.height, 960);
             EXPECT_TRUE(o.scene.empty() && o.inputFile.empty() && o.traceFile.empty() && o.dataDir.empty());
         }},
        {{"--headless", "--seconds", "4", "--trace", "t.jsonl"},
         [](const HostOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.seconds, 4.0);
             EXPECT_EQ(o.traceFile, "t.jsonl");
             EXPECT_TRUE(o.HasStopOption());
         }},
        {{"--frames=10", "--until-outcome"},
         [](const HostOptions& o) {
             EXPECT_EQ(o.frames, 10);
             EXPECT_TRUE(o.untilOutcome);
         }},
        {{"--seconds", "0"}, [](const HostOptions& o) { EXPECT_EQ(o.seconds, 0.0); }},
        {{"--seed", "18446744073709551615"}, [](const HostOptions& o) { EXPECT_EQ(o.seed, ~0ull); }},
        {{"--seed", "0"}, [](const HostOptions& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--dt", "0.02"}, [](const HostOptions& o) { EXPECT_DOUBLE_EQ(o.deltaTime, 0.02); }},
        {{"--width", "320", "--height=480"},
         [](const HostOptions& o) {
             EXPECT_EQ(o.width, 320);
             EXPECT_EQ(o.height, 480);
         }},
        {{"--scene", "Game_1", "--input", "in.jsonl", "--data-dir", "/tmp/d"},
         [](const HostOptions& o) {
             EXPECT_EQ(o.scene, "Game_1");
             EXPECT_EQ(o.inputFile, "in.jsonl");
             EXPECT_EQ(o.dataDir, "/tmp/d");
         }},
        {{"--seconds", "1", "--seconds", "2.5"}, [](const HostOptions& o) { EXPECT_EQ(o.seconds, 2.5); }},
        {{"--help"}, [](const HostOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--screenshot", "s.png", "--at=2.5", "--record", "r.jsonl", "--gles", "--debug-lines", "--profile"},
         [](const HostOptions& o) {
             EXPECT_EQ(o.screenshotFile, "s.png");
             EXPECT_EQ(o.screenshotAt, 2.5);
             EXPECT_EQ(o.recordFile, "r.jsonl");
             EXPECT_TRUE(o.gles && o.debugLines && o.profile);
             EXPECT_FALSE(o.HasStopOption()) << "a picture does not stop the run";
         }},
        {{"--screenshot", "last.png"},
         [](const HostOptions& o) { EXPECT_FALSE(o.screenshotAt.has_value()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        auto parsed = ParseHostOptions(c.args);
        // Stops the whole test at the first command line that fails to parse, so a check never
        // reads the options of a failed parse.
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        c.check(parsed.options);
    }
}

TEST(HostOptions, BadCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        // A fragment of the message, not all of it: "not '4s'" is enough to show that the
        // offending text is quoted back.
        const char* error;
    };
    // Several rows sit just past a limit. 18446744073709551616 is one more than the largest 64-bit
    // seed, which the good cases accept, and 0.00009 is just under the smallest step of 0.0001.
    // `--trace --headless` shows that an option's name is not taken as a value, while `-1` is
    // taken as one and then refused by range. With two unknown options, the first, `--nope`, is
    // the one reported.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"play"}, "unexpected argument 'play'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "--seconds wants game seconds >= 0, not '-1'"},
        {{"--seconds", "4s"}, "not '4s'"},
        {{"--seconds", "nan"}, "not 'nan'"},
        {{"--seconds", "inf"}, "not 'inf'"},
        {{"--frames", "1.5"}, "--frames wants a whole number"},
        {{"--frames", "-3"}, "--frames wants a whole number"},
        {{"--seed", "-1"}, "--seed wants a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed wants a whole number"},
        {{"--dt", "0"}, "--dt wants seconds from 0.0001 to 1"},
        {{"--dt", "0.00009"}, "--dt wants seconds from 0.0001 to 1"},
        {{"--dt", "1.5"}, "--dt wants seconds from 0.0001 to 1"},
        {{"--width", "0"}, "--width wants pixels"},
        {{"--height", "99999"}, "--height wants pixels"},
        {{"--width", "+5"}, "--width wants pixels"},
        {{"--trace", "--headless"}, "--trace needs a value"},
        {{"--scene="}, "--scene needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--frames", "3", "--nope", "--bogus"}, "unknown option '--nope'"},
        {{"--at", "2"}, "--at needs --screenshot FILE"},
        {{"--screenshot", "s.png", "--at", "-1"}, "--at wants game seconds >= 0, not '-1'"},
        {{"--record"}, "--record needs a value"},
        {{"--gles=1"}, "--gles takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        auto parsed = ParseHostOptions(c.args);
        // Expectations rather than assertions here, so one wrong message does not hide the rows
        // after it.
        EXPECT_FALSE(parsed.Ok());
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

} // namespace
