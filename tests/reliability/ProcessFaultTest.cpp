// Faults met by the real program: games sharing one data directory, a game killed in the middle of a
// match, an assets folder with a file missing. None crashes, none loses what was stored.
#include "engine/services/DataDirectory.h"
#include "engine/services/PreferenceStore.h"
#include "tests/app/TempDir.h"
#include "tests/support/TestRig.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using apptest::ReadFile;
using apptest::TempDir;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A trail-arena child process writing stdout and stderr into one file; inChild runs just before the
// program starts.
pid_t Spawn(const std::vector<std::string>& args, const std::string& outFile, const std::string& cwd = "",
            const std::function<void()>& inChild = {}) {
    std::vector<std::string> all = {TA_HOST_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) _exit(126);
        dup2(fd, 1);
        dup2(fd, 2);
        if (inChild) inChild();
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

struct Ended {
    bool exited;
    int code;
    int signal;
};

Ended Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[error]", 0) == 0) lines.push_back(line);
    return lines;
}

// Presses at the end screen's button once a second: they start each match and press retry after it.
std::string PressEverySecond(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += json{{"time", 2.5 + i}, {"press", {270.0f, 240.0f}}}.dump() + "\n";
    return lines;
}

std::vector<std::string> Matches(const std::string& dataDir, const std::string& input, double seconds,
                                 std::uint64_t seed) {
    return {"--headless",
            "--scene",
            "BotsArena",
            "--seed",
            std::to_string(seed),
            "--input",
            input,
            "--seconds",
            std::to_string(seconds),
            "--data-dir",
            dataDir};
}

// The level label of a short run on the data directory.
std::string LabelOfNextRun(const TempDir& dir, const std::string& dataDir) {
    std::string trace = dir.File("next-trace.jsonl");
    pid_t pid = Spawn(
        {"--headless", "--scene", "BotsArena", "--seconds", "3", "--data-dir", dataDir, "--trace", trace},
        dir.File("next-out.txt"));
    Ended end = Wait(pid);
    EXPECT_TRUE(end.exited && end.code == 0) << ReadFile(dir.File("next-out.txt"));
    std::istringstream lines(ReadFile(trace));
    std::string label;
    for (std::string line; std::getline(lines, line);) {
        json e = json::parse(line, nullptr, false);
        if (e.is_object() && e["event"] == "level_label") label = e["text"].get<std::string>();
    }
    return label;
}

int StoredLevel(const std::string& dataDir) {
    testrig::Rig rig({.preferencesFile = (fs::path(dataDir) / engine::kPreferencesFileName).string()},
                     testrig::StartLater{});
    return rig.Preferences().GetInt("Level", 0);
}

TEST(ReliabilityProcess, GameKilledInTheMiddleOfAMatchKeepsTheLevelItHadStored) {
    TempDir dir;
    std::string data = dir.File("data");
    std::string input = dir.Write("presses.jsonl", PressEverySecond(3000));
    pid_t pid = Spawn(Matches(data, input, 3000.0, 3), dir.File("out.txt"));

    // Wait for the first win to be stored, then kill the game without warning.
    testrig::Rig rig({.preferencesFile = (fs::path(data) / engine::kPreferencesFileName).string()},
                     testrig::StartLater{});
    engine::PreferenceStore& watcher = rig.Preferences();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool running = true;
    while (watcher.GetInt("Level", 0) < 1 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            running = false;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(running) << ReadFile(dir.File("out.txt"));
    kill(pid, SIGKILL);
    Ended end = Wait(pid);
    watcher.Close();
    EXPECT_EQ(end.signal, SIGKILL);

    int stored = StoredLevel(data);
    ASSERT_GE(stored, 1);
    EXPECT_EQ(LabelOfNextRun(dir, data), "Level " + std::to_string(stored + 1));
    EXPECT_TRUE(ErrorLines(ReadFile(dir.File("next-out.txt"))).empty()) << ReadFile(dir.File("next-out.txt"));
}

// What one game's trace says of the level: each value it stored, in order.
std::vector<int> StoredLevels(const std::string& traceFile) {
    std::vector<int> levels;
    std::istringstream lines(ReadFile(traceFile));
    for (std::string line; std::getline(lines, line);) {
        json e = json::parse(line, nullptr, false);
        if (e.is_object() && e["event"] == "pref" && e["key"] == "Level")
            levels.push_back(e["value"].get<int>());
    }
    return levels;
}

struct SharedDirectory {
    int games;
    double seconds;
};

void PrintTo(const SharedDirectory& c, std::ostream* out) {
    *out << c.games << " games, " << c.seconds << " s";
}

class ReliabilitySharedData : public ::testing::TestWithParam<SharedDirectory> {};

// Games that play the same matches at once on one data directory win at the same moments; every one
// of their wins must be counted, and no game may see the level go back.
TEST_P(ReliabilitySharedData, GamesOnOneDataDirectoryStoreEveryWin) {
    const SharedDirectory c = GetParam();
    TempDir dir;
    std::string data = dir.File("data");
    std::string input = dir.Write("presses.jsonl", PressEverySecond(static_cast<int>(c.seconds)));
    std::vector<pid_t> games;
    for (int i = 0; i < c.games; ++i) {
        std::vector<std::string> args = Matches(data, input, c.seconds, 3);
        args.insert(args.end(), {"--trace", dir.File("t" + std::to_string(i) + ".jsonl")});
        games.push_back(Spawn(args, dir.File("out" + std::to_string(i) + ".txt")));
    }
    int wins = 0;
    for (int i = 0; i < c.games; ++i) {
        Ended end = Wait(games[i]);
        std::string out = ReadFile(dir.File("out" + std::to_string(i) + ".txt"));
        EXPECT_TRUE(end.exited && end.code == 0) << out;
        EXPECT_TRUE(ErrorLines(out).empty()) << out;
        std::vector<int> levels = StoredLevels(dir.File("t" + std::to_string(i) + ".jsonl"));
        EXPECT_GE(levels.size(), 2u) << "game " << i;
        for (std::size_t n = 1; n < levels.size(); ++n)
            EXPECT_GT(levels[n], levels[n - 1]) << "game " << i << " saw the level go back";
        wins += static_cast<int>(levels.size());
    }
    EXPECT_EQ(StoredLevel(data), wins);
    EXPECT_EQ(LabelOfNextRun(dir, data), "Level " + std::to_string(wins + 1));
}

INSTANTIATE_TEST_SUITE_P(Games, ReliabilitySharedData,
                         ::testing::Values(SharedDirectory{2, 60.0}, SharedDirectory{6, 120.0}));

TEST(ReliabilityProcess, AssetsFolderMissingATemplateGivesAnErrorLineAndNoCrash) {
    TempDir dir;
    fs::path root = dir.File("game");
    fs::create_directories(root);
    fs::copy(TA_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
    fs::remove(root / "assets" / "templates" / "AICar.json");
    std::string data = dir.File("data");
    pid_t pid = Spawn({"--headless", "--scene", "BotsArena", "--seconds", "8", "--data-dir", data},
                      dir.File("out.txt"), root.string());
    Ended end = Wait(pid);
    std::string out = ReadFile(dir.File("out.txt"));
    EXPECT_TRUE(end.exited) << "signal " << end.signal << "\n" << out;
    // One line for the three computer cars asked for: the loader remembers the miss until the next scene
    // load.
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{"[error] templates/AICar.json: cannot read the file"})
        << out;
    EXPECT_EQ(end.code, 0) << out;
}

// The last line of a file, without its newline.
std::string LastLine(const std::string& text) {
    std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

struct StopCase {
    const char* name;
    std::vector<std::string> args; // beside --seconds, --data-dir and --trace
    int signal;
    int exitCode;
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class ReliabilityStopSignal : public ::testing::TestWithParam<StopCase> {};

// However the run draws, a stop signal ends it at the end of a frame: the trace's end record, the
// summary line and a store the next run opens without a complaint.
TEST_P(ReliabilityStopSignal, EndsTheRunAtTheEndOfAFrameWithItsRecords) {
    const StopCase& c = GetParam();
    TempDir dir;
    std::string data = dir.File("data"), trace = dir.File("t.jsonl");
    std::vector<std::string> args = {"--scene",    "BotsArena", "--seconds", "100000",
                                     "--data-dir", data,        "--trace",   trace};
    args.insert(args.end(), c.args.begin(), c.args.end());
    for (std::string& a : args)
        if (a == "SHOT") a = dir.File("shot.png");
    pid_t pid = Spawn(args, dir.File("out.txt"), "", [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("DISPLAY", ":99", 1); // a run without --headless opens its window on the offscreen driver
        // A named display brings in D-Bus and the GL drivers, which keep blocks at exit that a
        // sanitised build's leak check would turn into exit status 1; this test is about the status.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    });
    // Signalled once the match is under way.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(trace).find("level_started") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, c.signal);
    Ended end = Wait(pid);
    std::string out = ReadFile(dir.File("out.txt"));
    EXPECT_TRUE(end.exited) << "killed by signal " << end.signal << "\n" << out;
    EXPECT_EQ(end.code, c.exitCode) << out;
    EXPECT_NE(out.find("summary: outcome="), std::string::npos) << out;
    json last = json::parse(LastLine(ReadFile(trace)), nullptr, false);
    EXPECT_EQ(last.is_object() ? last["event"] : json(), "end") << LastLine(ReadFile(trace));
    EXPECT_TRUE(ErrorLines(out).empty()) << out;
    EXPECT_EQ(LabelOfNextRun(dir, data), "Level " + std::to_string(StoredLevel(data) + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReliabilityStopSignal,
    ::testing::Values(StopCase{"HeadlessInterrupted", {"--headless"}, SIGINT, 130},
                      StopCase{"HeadlessTerminated", {"--headless"}, SIGTERM, 143},
                      StopCase{"ProfileTerminated", {"--headless", "--profile"}, SIGTERM, 143},
                      StopCase{"ScreenshotInterrupted", {"--headless", "--screenshot", "SHOT"}, SIGINT, 130},
                      StopCase{"WindowTerminated", {}, SIGTERM, 143}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(ReliabilityProcess, AWritePastTheFileSizeLimitIsAnErrorLineAndTheGameGoesOn) {
    TempDir dir;
    std::string trace = dir.File("t.jsonl");
    pid_t pid = Spawn({"--headless", "--seconds", "20", "--data-dir", dir.File("data"), "--trace", trace},
                      dir.File("out.txt"), "", [] {
                          rlimit limit{1024, 1024}; // bytes: a few trace lines, no database
                          setrlimit(RLIMIT_FSIZE, &limit);
                      });
    Ended end = Wait(pid);
    std::string out = ReadFile(dir.File("out.txt"));
    EXPECT_TRUE(end.exited) << "killed by signal " << end.signal << "\n" << out;
    EXPECT_EQ(end.code, 1) << out;
    EXPECT_NE(
        out.find("[error] Trace " + trace + ": cannot write (File too large); the rest of the trace is lost"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("summary: outcome=none level=1 frames=1200 "), std::string::npos) << out;
}

} // namespace
