// The interface demo played headless from its scene file: a scripted press starts it, a drag walks
// the character into "Win" or "Lose", read back from the trace.
#include "tests/app/HostRunSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using apptest::Headless;
using apptest::ReadFile;
using apptest::RunInProcess;
using apptest::TempDir;
using nlohmann::json;

namespace {

std::vector<json> Events(const std::string& traceFile, const std::string& kind) {
    std::vector<json> events;
    std::istringstream lines(ReadFile(traceFile));
    for (std::string line; std::getline(lines, line);) {
        json e = json::parse(line);
        if (e["event"] == kind) events.push_back(e);
    }
    return events;
}

// The start press once Start is announced, then a drag from the screen's middle moving the pointer
// 3 pixels a frame for 2.5 s: up the screen walks toward "Win", down toward "Lose".
std::string DragScript(int direction) {
    std::string script = "{\"time\": 2.5, \"press\": [270, 700]}\n{\"time\": 3.0, \"down\": [270, 480]}\n";
    for (int frame = 1; frame <= 150; ++frame)
        script += "{\"time\": " + std::to_string(3.0 + frame / 60.0) + ", \"move\": [270, " +
                  std::to_string(480 + direction * 3 * frame) + "]}\n";
    return script + "{\"time\": 5.6, \"up\": true}\n";
}

struct DemoRun {
    std::vector<std::string> states;
    std::vector<bool> endScreens;
    std::vector<int> coinBalances;
    int errors = 0;
};

DemoRun Play(const TempDir& dir, const std::string& dataDir, int direction, const std::string& name) {
    app::HostOptions o = Headless(dir, dataDir);
    o.scene = "UIDemo";
    o.inputFile = dir.Write(name + ".jsonl", DragScript(direction));
    o.untilOutcome = true;
    o.traceFile = dir.File(name + "-trace.jsonl");
    EXPECT_EQ(RunInProcess(o).exitCode, app::kExitOk);
    DemoRun run;
    for (const json& e : Events(o.traceFile, "state"))
        run.states.push_back(e["state"]);
    for (const json& e : Events(o.traceFile, "end_screen"))
        run.endScreens.push_back(e["success"]);
    for (const json& e : Events(o.traceFile, "pref"))
        if (e["key"] == "EconomyElement_Coin") run.coinBalances.push_back(e["value"]);
    for (const json& e : Events(o.traceFile, "log"))
        run.errors += e["level"] == "error" ? 1 : 0;
    return run;
}

TEST(DemoRun, DraggingUpWalksIntoWinShowsSuccessAndFliesTheRewardIntoTheBalance) {
    TempDir dir;
    DemoRun run = Play(dir, "data", +1, "win");
    EXPECT_EQ(run.states, (std::vector<std::string>{"Loading", "Start", "InGame", "Win"}));
    EXPECT_EQ(run.endScreens, std::vector<bool>{true});
    // Five icons of 10 coins each; nothing is written before the first arrives.
    EXPECT_EQ(run.coinBalances, (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(run.errors, 0);

    // The balance survives into the next run on the same data.
    DemoRun again = Play(dir, "data", +1, "win-again");
    EXPECT_EQ(again.coinBalances, (std::vector<int>{60, 70, 80, 90, 100}));
}

// The demo is put together with the game's own end screen (and keeps its coin reward), so the
// "end_screen" events above are that screen's.
TEST(DemoRun, TheDemoSceneShowsTheGamesEndScreenAndKeepsItsCoinReward) {
    const json scene = json::parse(ReadFile(app::FindAssetsRoot() + "/scenes/UIDemo.json"));
    std::vector<std::string> types;
    for (const json& object : scene["objects"])
        for (const json& component : object.value("components", json::array()))
            types.push_back(component["type"]);
    auto count = [&](const std::string& type) { return std::count(types.begin(), types.end(), type); };
    EXPECT_EQ(count("EndCanvasActivator"), 1);
    EXPECT_EQ(count("DemoEndScreen"), 0);
    EXPECT_EQ(count("DemoCoinRewardTrigger"), 1);
    EXPECT_EQ(count("DemoEndCanvasSceneLoader"), 1);
}

TEST(DemoRun, DraggingDownWalksIntoLoseAndShowsFailureWithoutReward) {
    TempDir dir;
    DemoRun run = Play(dir, "data", -1, "lose");
    EXPECT_EQ(run.states, (std::vector<std::string>{"Loading", "Start", "InGame", "Lose"}));
    EXPECT_EQ(run.endScreens, std::vector<bool>{false});
    EXPECT_TRUE(run.coinBalances.empty());
    EXPECT_EQ(run.errors, 0);
}

} // namespace
