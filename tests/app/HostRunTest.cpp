/*
 * Checks whole host runs by what they leave behind: the exit status, the printed summary line and
 * the trace file. Some tests call the host in this process through RunInProcess, while others
 * start the built program through a shell to see its real exit status and its merged output.
 * ParseSummary and FrameOf turn the text back into values that can be compared. Each test works in
 * a TempDir of its own, and a trace is read only after its run has ended. Many expected numbers
 * rest on the default step of 1/60 s, so changing that step moves them.
 */
#include "app/Host.h"
#include "engine/core/Log.h"
#include "tests/app/HostRunSupport.h"
#include "tests/app/TempDir.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>

using app::HostOptions;
using apptest::Headless;
using apptest::Outcome;
using apptest::ReadFile;
using apptest::RunInProcess;
using apptest::TempDir;

namespace {

// Reads a printed summary line back; nullopt unless the text is exactly one well-formed line.
std::optional<app::RunSummary> ParseSummary(const std::string& printed) {
    // Room for the 15 characters that %15s may store plus the terminating zero; the two sizes must
    // change together.
    char outcome[16] = {};
    app::RunSummary s;
    // Locals of exactly the types %lld and %llu write through; they are copied into the summary's
    // fields afterwards.
    long long frames = 0;
    unsigned long long seed = 0;
    // sscanf returns the number of converted fields, so anything but 6 means a field was missing
    // or malformed. It ignores text after the last field, which is why the line is also printed
    // again and compared below.
    if (std::sscanf(printed.c_str(),
                    "summary: outcome=%15s level=%d frames=%lld game_seconds=%lf wall_seconds=%lf seed=%llu",
                    outcome, &s.level, &frames, &s.gameSeconds, &s.wallSeconds, &seed) != 6)
        return std::nullopt;
    s.outcome = outcome;
    s.frames = frames;
    s.seed = seed;
    // Printing it again must give the same bytes: the format is exact.
    if (app::FormatSummaryLine(s) + "\n" != printed) return std::nullopt;
    if (s.outcome != "Win" && s.outcome != "Lose" && s.outcome != "none") return std::nullopt;
    return s;
}

TEST(HostRun, EndsWithTheSummaryLineAndTheTraceEndsWithEnd) {
    TempDir dir;
    HostOptions o = Headless(dir, "data");
    o.seconds = 0.5;
    o.traceFile = dir.File("t.jsonl");
    Outcome run = RunInProcess(o);
    EXPECT_EQ(run.exitCode, app::kExitOk);
    std::optional<app::RunSummary> summary = ParseSummary(run.printed);
    ASSERT_TRUE(summary) << run.printed;
    // 0.5 s at 1/60 s a frame is 30 frames.
    EXPECT_EQ(summary->frames, 30);
    EXPECT_EQ(summary->gameSeconds, 0.5);
    std::string trace = ReadFile(o.traceFile);
    // The run's seed comes first; the boot opens in the first frame; half a second in, the game scene
    // is still behind the curtain.
    EXPECT_EQ(trace.find("{\"frame\":0,\"time\":0.0000,\"event\":\"seed\",\"seed\":\""), 0u) << trace;
    EXPECT_NE(trace.find("\n{\"frame\":1,\"time\":0.0167,\"event\":"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"event\":\"scene\",\"op\":\"loaded\",\"scene\":\"Persistent\""),
              std::string::npos);
    const std::string end =
        "{\"frame\":30,\"time\":0.5000,\"event\":\"end\",\"frames\":30,\"state\":\"Loading\"}\n";
    // Without this guard a shorter trace would make the subtraction below wrap around, and substr
    // would throw instead of failing with a message.
    ASSERT_GE(trace.size(), end.size());
    EXPECT_EQ(trace.substr(trace.size() - end.size()), end);
}

TEST(HostRun, SameOptionsInputAndSeedGiveTheSameTraceBytes) {
    TempDir dir;
    // Deliberately odd input: a move outside the 540 x 960 screen and a stick value of 2.
    // Repeatability has to hold for these too, not just for ordinary presses.
    std::string input = dir.Write("in.jsonl", "{\"time\": 0.1, \"press\": [100, 100]}\n"
                                              "{\"time\": 0.2, \"move\": [-5, 2000]}\n"
                                              "{\"time\": 0.3, \"up\": true}\n"
                                              "{\"time\": 0.4, \"stick\": [2, 0]}\n");
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        // Values stored by the first run would otherwise be there for the second, which could then
        // start differently and write another trace.
        std::filesystem::remove_all(dir.File("data")); // each run starts from a fresh data directory
        HostOptions o = Headless(dir, "data");
        o.frames = 60;
        // Fixed, so that both runs draw on the same seed; the seed is also written to the trace's
        // first line.
        o.seed = 42;
        o.inputFile = input;
        o.traceFile = dir.File("t" + std::to_string(i) + ".jsonl");
        EXPECT_EQ(RunInProcess(o).exitCode, app::kExitOk);
        traces[i] = ReadFile(o.traceFile);
    }
    // Compares whole files byte by byte, so a wall-clock time or an unordered listing written to
    // the trace would break this. The warning looked for next belongs to the move at 0.2 s, which
    // is frame 0.2 * 60 = 12.
    EXPECT_EQ(traces[0], traces[1]);
    // The odd input made it into the trace, stamped with its frame.
    EXPECT_NE(
        traces[0].find("{\"frame\":12,\"time\":0.2000,\"event\":\"log\",\"level\":\"warning\",\"message\":"
                       "\"Input: pointer move at (-5, 2000) lies outside"),
        std::string::npos)
        << traces[0];
}

TEST(HostRun, BadInputLinesAreTracedSkippedAndGiveExitOne) {
    TempDir dir;
    HostOptions o = Headless(dir, "data");
    o.frames = 10;
    // The good first line shows that the error names the right one: lines count from 1, so the
    // broken line is reported as ":2:".
    o.inputFile = dir.Write("in.jsonl", "{\"time\": 0, \"press\": [1, 1]}\nnot json\n");
    o.traceFile = dir.File("t.jsonl");
    Outcome run = RunInProcess(o);
    EXPECT_EQ(run.exitCode, app::kExitFileProblem);
    EXPECT_TRUE(ParseSummary(run.printed)) << run.printed; // the run went on
    std::string trace = ReadFile(o.traceFile);
    EXPECT_NE(trace.find("\"level\":\"error\",\"message\":\"Input file " + o.inputFile +
                         ":2: not valid JSON; line skipped\"}"),
              std::string::npos)
        << trace;
    // All 10 requested frames are still played; a bad line costs only itself and the exit status.
    EXPECT_NE(trace.find("\"event\":\"end\",\"frames\":10"), std::string::npos);
}

TEST(HostRun, AMissingInputFileIsAnErrorAndNoRun) {
    TempDir dir;
    HostOptions o = Headless(dir, "data");
    o.inputFile = dir.File("missing.jsonl");
    o.traceFile = dir.File("t.jsonl");
    Outcome run = RunInProcess(o);
    EXPECT_EQ(run.exitCode, app::kExitFileProblem);
    // No summary line at all, unlike the run with one bad line, which goes on and prints its
    // summary.
    EXPECT_EQ(run.printed, "");
    std::string trace = ReadFile(o.traceFile);
    EXPECT_NE(trace.find("missing.jsonl: cannot read it"), std::string::npos) << trace;
    // The trace is still closed properly, with an end event of 0 frames and the state "none".
    EXPECT_NE(trace.find("\"event\":\"end\",\"frames\":0,\"state\":\"none\"}"), std::string::npos) << trace;
}

// The program itself: exit codes and what goes where.
struct Process {
    int exitCode;
    std::string output; // stdout and stderr together
};

Process RunProgram(const std::string& arguments) {
    // The redirection sends stderr into the same pipe, since popen with "r" only captures stdout.
    // The arguments reach the shell unquoted, so they must hold nothing the shell would split or
    // expand.
    std::string command = std::string(TA_HOST_EXECUTABLE) + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    // pclose waits for the command and returns a wait status, not the exit code, so it has to be
    // decoded; -1 stands for a command that did not exit normally.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(HostProgram, ExitCodesForBadOptionsHelpAndARun) {
    TempDir dir;
    Process bad = RunProgram("--headless --frames ten");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(
        bad.output.find("trail-arena: --frames wants a whole number >= 0, not 'ten'\nusage: trail-arena "),
        std::string::npos)
        << bad.output;

    Process help = RunProgram("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--until-outcome"), std::string::npos);

    Process run = RunProgram("--headless --frames 3 --data-dir " + dir.File("data"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("summary: outcome=none level=1 frames=3 "), std::string::npos) << run.output;

    // The same missing file as in the in-process test, now seen from outside: status 1, and the
    // reason reaches the console.
    Process missing = RunProgram("--headless --frames 3 --input " + dir.File("nope.jsonl") + " --data-dir " +
                                 dir.File("data"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("nope.jsonl: cannot read it"), std::string::npos) << missing.output;
}

// A run the host refuses, or ends with a status of its own, with the line that says why. In args,
// {dir}, {in} and {data} stand for the test's folder, its input file and its data directory.
struct Refusal {
    const char* name;
    std::string args;
    std::string input; // the input file's text
    // In the cases below, 1 goes with a problem in the input file, 2 with refused options or
    // output paths, 3 with an unknown scene, 4 with a bad catalogue and 5 with values that could
    // not be saved.
    int exitCode;
    std::string line;     // printed, with the same stand-ins
    bool runs;            // a summary line is printed
    std::string cwd = ""; // "game": a copy of the assets beside the program, with catalogueJson
    std::string catalogueJson = "";
};

// googletest finds this by argument lookup, so it has to stay in the namespace of Refusal.
// Failures then show the case's name instead of a dump of the struct.
void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.name;
}

std::string Expand(std::string text, const TempDir& dir) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"{dir}", dir.File("")},
                                   {"{in}", dir.File("in.jsonl")},
                                   {"{data}", dir.File("data")}})
        for (std::size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, from.size(), to);
    return text;
}

class HostRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(HostRefusals, EndWithTheirOwnExitStatusAndOneLineAndDestroyNothing) {
    const Refusal& r = GetParam();
    TempDir dir;
    dir.Write("in.jsonl", r.input);
    // A second name for the input file, so that a case can aim the trace at the input without the
    // two paths being equal as text.
    std::filesystem::create_symlink(dir.File("in.jsonl"), dir.File("link.jsonl"));
    // A regular file can hold no entries, so `{dir}blocked/data` cannot be created as a directory.
    dir.Write("blocked", "a file where a directory should be");
    // The case's own arguments come last, so a `--data-dir` among them follows this one; the cases
    // with an unwritable directory count on the later value winning.
    std::string command = std::string(TA_HOST_EXECUTABLE) + " --headless --data-dir " + dir.File("data") +
                          " " + Expand(r.args, dir);
    if (!r.cwd.empty()) {
        std::filesystem::create_directories(dir.File("game"));
        // A private copy lets the case replace the catalogue without touching the real assets.
        std::filesystem::copy(TA_ASSETS_DIR, dir.File("game/assets"),
                              std::filesystem::copy_options::recursive);
        // Has to follow the copy: copying without an overwrite option fails on a file that already
        // exists.
        dir.Write("game/assets/catalogue.json", r.catalogueJson);
        // With `&&` the program does not start in the wrong folder if the change of directory
        // fails.
        command = "cd " + dir.File("game") + " && " + command;
    }
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, r.exitCode) << output;
    EXPECT_NE(output.find(Expand(r.line, dir)), std::string::npos) << output;
    // Checked both ways: a refused run must print no summary, and a run that went ahead must print
    // one.
    EXPECT_EQ(output.find("summary: ") != std::string::npos, r.runs) << output;
    // The input must come through unchanged, which matters most where the trace is aimed at it,
    // directly or by the link.
    EXPECT_EQ(ReadFile(dir.File("in.jsonl")), r.input);
}

// 70 * 1024 spaces put the line over the 64 KiB limit. They stand between the array and the
// closing brace, where JSON allows blanks, so length is the only thing wrong with the line.
const std::string kLongLine = "{\"time\": 0, \"press\": [1, 1]" + std::string(70 * 1024, ' ') + "}\n";
const std::string kGoodLine = "{\"time\": 0.1, \"press\": [1, 1]}\n";
// Inserts after the first character, the opening brace, and replaces nothing, so the real entries
// all stay and only a section of an unknown name is added.
const std::string kCatalogueWithABadEntry =
    ReadFile(std::string(TA_ASSETS_DIR) + "/catalogue.json").replace(1, 0, "\"extras\": {},");

// The name of each case becomes part of the test's name, so it must be unique and use only
// letters, digits and underscores. The last two cases belong together: both have an unwritable
// data directory, but the first has nothing to save and exits with 0, while the second plays to a
// win that cannot be stored and exits with 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostRefusals,
    ::testing::Values(
        Refusal{"TinyDt", "--seconds 1 --dt 1e-50", "", 2, "--dt wants seconds from 0.0001 to 1, not '1e-50'",
                false},
        Refusal{"TinyDtLine", "--seconds 1 --input {in}", "{\"time\": 0, \"dt\": 1e-50}\n", 1,
                "{in}:1: \"dt\" must be seconds from 0.0001 to 1; line skipped", true},
        Refusal{"HugeScreen", "--frames 1 --width 16384 --height 16384 --screenshot {dir}s.png", "", 2,
                "--width wants pixels from 1 to 8192, not '16384'", false},
        Refusal{"HugeScreenLine", "--frames 1 --input {in}", "{\"time\": 0, \"screen\": [16384, 16384]}\n", 1,
                "\"screen\" must be [width, height] in whole pixels from 1 to 8192", true},
        Refusal{"EndlessInput", "--frames 1 --input /dev/zero", "", 1,
                "Input file /dev/zero: larger than 64 MiB; not read", false},
        Refusal{"LongInputLine", "--frames 1 --input {in}", kLongLine, 1,
                "{in}:1: longer than 64 KiB; line skipped", true},
        Refusal{"TraceOverTheInput", "--frames 1 --input {in} --trace {in}", kGoodLine, 2,
                "host: --trace {in} is the input file", false},
        Refusal{"TraceOverTheInputByALink", "--frames 1 --input {in} --trace {dir}link.jsonl", kGoodLine, 2,
                "host: --trace {dir}link.jsonl is the input file", false},
        Refusal{"RecordOverTheStore", "--frames 1 --record {data}/prefs.sqlite", "", 2,
                "is a store file of the data directory", false},
        Refusal{"TraceOverTheSdkLogByAnotherName", "--frames 1 --trace {dir}data/../data/sdk-events.jsonl",
                "", 2, "is a store file of the data directory", false},
        Refusal{"UnknownScene", "--scene Nope", "", 3,
                "host: --scene Nope: Unknown asset key 'Nope': no scene of that key in the catalogue; "
                "nothing runs",
                false},
        Refusal{"BrokenCatalogue", "--frames 1", "", 4, "nothing runs without the boot scene", false, "game",
                "{broken"},
        Refusal{"CatalogueWithABadEntry", "--frames 1", "", 4, "unknown section 'extras'", true, "game",
                kCatalogueWithABadEntry},
        Refusal{"UnwritableDataDirectoryAndNothingToSave", "--frames 1 --data-dir {dir}blocked/data", "", 0,
                "keeping values in memory", true},
        Refusal{"WinNotStored",
                "--scene BotsArena --seed 3 --until-outcome --input {in} --data-dir {dir}blocked/data",
                "{\"time\": 2.5, \"press\": [270, 700]}\n", 5, "could not be saved before closing", true}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Frame of the first trace line holding every fragment, or -1.
long FrameOf(const std::string& trace, std::initializer_list<const char*> fragments) {
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        // All fragments must be on the same line; an event name on one line and a scene name on
        // another do not count.
        bool all = true;
        for (const char* f : fragments)
            all = all && line.find(f) != std::string::npos;
        // Reads the number after the line's first colon, which relies on "frame" being the first
        // key: `{"frame":12,"time":...` gives 12, as stol stops at the comma.
        if (all) return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
}

} // namespace

TEST(HostRun, BootsToStartInTheDesignedOrderAndTimes) {
    TempDir dir;
    HostOptions o = Headless(dir, "fresh");
    o.seconds = 4;
    o.traceFile = dir.File("t.jsonl");
    ASSERT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    std::string trace = ReadFile(o.traceFile);
    long initialize = FrameOf(trace, {"\"sdk\"", "initialize"});
    long ready = FrameOf(trace, {"\"sdk\"", "\"ready\""});
    long persistent = FrameOf(trace, {"\"loaded\"", "Persistent"});
    // The quotes are part of the search, so a longer name that merely contains Game does not
    // match.
    long game = FrameOf(trace, {"\"loaded\"", "\"Game\""});
    long gameActive = FrameOf(trace, {"\"active\"", "\"Game\""});
    long loading = FrameOf(trace, {"\"state\"", "Loading"});
    long start = FrameOf(trace, {"\"state\"", "\"Start\""});
    EXPECT_LT(initialize, ready);
    EXPECT_LT(ready, persistent);
    // The scene becomes active in the very frame it is loaded.
    EXPECT_EQ(game, gameActive);
    // The first scene request runs on the persistent scene's first frame; the loader waits 0.75 s.
    EXPECT_EQ(game - persistent, 46);
    EXPECT_LT(loading, game);
    // One second after the game scene's first frame, plus the frame the announcement takes.
    EXPECT_EQ(start - game, 61);
    EXPECT_EQ(trace.find("\"level\":\"error\""), std::string::npos) << trace;
    EXPECT_EQ(trace.find("\"level\":\"warning\""), std::string::npos) << trace;
}

// With no stop option the run presses once, half a second after `Start` is announced, and plays to
// the outcome or the five-minute cap.
TEST(HostRun, OpenEndedRunPressesOnceAfterStartAndEndsByOutcomeOrCap) {
    TempDir dir;
    HostOptions o = Headless(dir, "fresh");
    o.traceFile = dir.File("t.jsonl");
    Outcome run = RunInProcess(o);
    EXPECT_EQ(run.exitCode, app::kExitOk);
    std::string trace = ReadFile(o.traceFile);
    long start = FrameOf(trace, {"\"state\"", "\"Start\""});
    // FrameOf gives -1 when there is no such line, and the sum below would then compare against a
    // meaningless frame 29.
    ASSERT_GT(start, 0) << trace;
    EXPECT_EQ(FrameOf(trace, {"host: automatic press at (270, 480)"}), start + 30);
    std::optional<app::RunSummary> summary = ParseSummary(run.printed);
    ASSERT_TRUE(summary) << run.printed;
    // Whichever outcome did not happen gives -1, so the larger value is the frame of the one that
    // did, or -1 if the match reached neither.
    long outcome =
        std::max(FrameOf(trace, {"\"state\"", "\"Win\""}), FrameOf(trace, {"\"state\"", "\"Lose\""}));
    // The run goes on for 60 frames, one second, after the outcome: one at frame 3000 would end
    // the run at 3060. Without an outcome it stops at 5 * 60 * 60 = 18000 frames.
    EXPECT_EQ(summary->frames, outcome > 0 ? outcome + 60 : 18000) << trace;
}
