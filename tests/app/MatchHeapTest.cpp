// Whole matches played in this process from the scene files, as the host plays them: once
// every trail has reached its length, no frame takes a heap block, up to and including the frame that
// announces the outcome (the referee's level report, a win's stored level, the first-run hint's flag).
// Blocks are counted by tests/support/HeapBlocks.cpp (operator new and the C heap, SQLite's included),
// which stands for the whole AppTest program.
#include "app/Boot.h"
#include "app/Host.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeapPools.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/DataDirectory.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/trails/TailSpawner.h"
#include "tests/app/TempDir.h"
#include "tests/support/HeapBlocks.h"
#include "tests/support/TrailWatch.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameCap = 60 * 300;

// The host's services around a World the test steps itself, a fresh data directory each.
class Match {
public:
    Match(const std::string& scene, std::uint64_t seed) {
        engine::Log::SetConsoleEnabled(false);
        engine::RuntimeOptions services;
        services.seed = seed;
        services.preferencesFile = dir_.File(engine::kPreferencesFileName);
        services.sdkDataDirectory = dir_.File("data");
        services.assetsRoot = app::FindAssetsRoot();
        runtime_ = std::make_unique<engine::Runtime>(services);
        options_.headless = true;
        options_.scene = scene;
        engine::World& world = runtime_->Start();
        GameplayStateChangeEventChannel::OnStateChange.Subscribe(this, &Match::OnStateChange);
        app::BootApplication(world, app::BootContext{options_, runtime_->Assets()});
    }
    ~Match() {
        GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(this, &Match::OnStateChange);
        runtime_.reset();
        engine::Log::SetConsoleEnabled(true);
    }

    void Step() { runtime_->World().Step(kFrame); }
    bool RunUntil(GameplayStates state) {
        for (int frame = 0; frame < kFrameCap && announced_ != state; ++frame)
            Step();
        return announced_ == state;
    }
    GameplayStates Announced() const { return announced_; }
    bool Ended() const { return announced_ == GameplayStates::Win || announced_ == GameplayStates::Lose; }
    engine::InputSystem& Input() { return runtime_->Input(); }
    std::vector<TailSpawner*> Spawners() {
        std::vector<TailSpawner*> spawners;
        for (engine::Scene* scene : runtime_->World().LoadedScenes())
            for (engine::GameObject* root : scene->Roots())
                root->GetComponentsInChildren<TailSpawner>(spawners);
        return spawners;
    }

private:
    void OnStateChange(GameplayStates state) { announced_ = state; }

    apptest::TempDir dir_;
    app::HostOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
    GameplayStates announced_ = GameplayStates::Loading;
};

struct Tally {
    int steadyFrames = 0;
    int allocatingFrames = 0;
    std::vector<std::string> where; // "seed S frame F: N block(s)"
};

// Plays one match from the press to its outcome and tallies its steady frames. Steering off the
// floor: the player's car, on the slot by the z = 0 edge, turns to -z and falls, and the match is lost.
GameplayStates Play(const char* scene, std::uint64_t seed, bool steerOffTheFloor, Tally& tally) {
    Match match(scene, seed);
    if (!match.RunUntil(GameplayStates::Start)) return GameplayStates::Loading;
    match.Input().PointerPress(270, 700);
    if (!match.RunUntil(GameplayStates::InGame)) return GameplayStates::Loading;
    if (steerOffTheFloor) match.Input().SetStick(0, -1);
    testsupport::TrailWatch trails(match.Spawners());
    for (int frame = 0; frame < kFrameCap && !match.Ended(); ++frame) {
        const bool steady = trails.AllAtLength();
        const std::uint64_t before = testsupport::HeapBlocks();
        match.Step();
        const std::uint64_t taken = testsupport::HeapBlocks() - before;
        if (trails.Update() || !steady) continue;
        ++tally.steadyFrames;
        if (taken == 0) continue;
        ++tally.allocatingFrames;
        tally.where.push_back("seed " + std::to_string(seed) + " frame " + std::to_string(frame) + ": " +
                              std::to_string(taken) + " block(s)");
    }
    return match.Announced();
}

TEST(MatchHeap, NoSteadyFrameOfAWholeMatchTakesAHeapBlockTheOutcomeFramesIncluded) {
    if (!engine::detail::kCoreHeapPools) GTEST_SKIP() << "pools free to the heap in sanitised builds";
    struct Run {
        const char* scene;
        std::uint64_t seed;
        bool steerOffTheFloor;
        GameplayStates outcome; // a win also stores the level
    };
    Tally tally;
    for (const Run& run :
         {Run{"BotsArena", 1, false, GameplayStates::Win}, Run{"BotsArena", 2, false, GameplayStates::Win},
          Run{"Game", 3, true, GameplayStates::Lose}, Run{"BotsArena", 4, false, GameplayStates::Win}})
        EXPECT_EQ(Play(run.scene, run.seed, run.steerOffTheFloor, tally), run.outcome)
            << run.scene << " seed " << run.seed;
    EXPECT_GT(tally.steadyFrames, 1000);
    EXPECT_EQ(tally.allocatingFrames, 0) << ::testing::PrintToString(tally.where);
}

} // namespace
