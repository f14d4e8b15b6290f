// Whole matches played in this process from the scene files, watched frame by frame: once Win or
// Lose is announced, every car has stopped by the end of the next frame and stands still after.
#include "app/Boot.h"
#include "app/Host.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/DataDirectory.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/cars/SimpleCarMovement.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/common/CharacterDeathEventTrigger.h"
#include "tests/app/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameCap = 60 * 300;

// The host's services around a World that the test steps itself.
class InProcessMatch {
public:
    InProcessMatch(const std::string& scene, std::uint64_t seed) {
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
        GameplayStateChangeEventChannel::OnStateChange.Subscribe(this, &InProcessMatch::OnStateChange);
        CharacterDeathEventChannel::OnCharacterDead.Subscribe(this, &InProcessMatch::OnCharacterDead);
        app::BootApplication(world, app::BootContext{options_, runtime_->Assets()});
    }
    ~InProcessMatch() {
        GameplayStateChangeEventChannel::OnStateChange.Unsubscribe(this, &InProcessMatch::OnStateChange);
        CharacterDeathEventChannel::OnCharacterDead.Unsubscribe(this, &InProcessMatch::OnCharacterDead);
        runtime_.reset();
        engine::Log::SetConsoleEnabled(true);
    }

    void Step() { runtime_->World().Step(kFrame); }
    // Steps until the state is announced; false when it never is.
    bool RunUntil(GameplayStates state) {
        for (int frame = 0; frame < kFrameCap && announced_ != state; ++frame)
            Step();
        return announced_ == state;
    }
    // Steps until Win or Lose is announced and returns which.
    std::optional<GameplayStates> RunToOutcome() {
        for (int frame = 0; frame < kFrameCap; ++frame) {
            Step();
            if (announced_ == GameplayStates::Win || announced_ == GameplayStates::Lose) return announced_;
        }
        return std::nullopt;
    }
    engine::InputSystem& Input() { return runtime_->Input(); }

    std::vector<SimpleCarMovement*> Cars() {
        std::vector<SimpleCarMovement*> cars;
        for (engine::Scene* scene : runtime_->World().LoadedScenes())
            for (engine::GameObject* root : scene->Roots())
                root->GetComponentsInChildren<SimpleCarMovement>(cars);
        return cars;
    }
    bool Dead(const SimpleCarMovement& car) const {
        const auto* trigger = car.GetComponent<CharacterDeathEventTrigger>();
        return std::find(dead_.begin(), dead_.end(), trigger) != dead_.end();
    }

private:
    void OnStateChange(GameplayStates state) { announced_ = state; }
    void OnCharacterDead(CharacterDeathEventTrigger* trigger) { dead_.push_back(trigger); }

    apptest::TempDir dir_;
    app::HostOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
    GameplayStates announced_ = GameplayStates::Loading;
    std::vector<const CharacterDeathEventTrigger*> dead_;
};

struct Scenario {
    const char* name;
    const char* scene;
    std::uint64_t seed;
    bool steerOffTheFloor; // the player's car, on the slot by the z = 0 edge, turns to -z and leaves
    GameplayStates outcome;
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class MatchStop : public ::testing::TestWithParam<Scenario> {};

TEST_P(MatchStop, EveryCarHasStoppedOneFrameAfterTheOutcomeIsAnnouncedAndStandsStillAfter) {
    const Scenario& s = GetParam();
    InProcessMatch match(s.scene, s.seed);
    ASSERT_TRUE(match.RunUntil(GameplayStates::Start));
    match.Input().PointerPress(270, 700);
    if (s.steerOffTheFloor) {
        ASSERT_TRUE(match.RunUntil(GameplayStates::InGame));
        match.Input().SetStick(0, -1);
    }
    std::optional<GameplayStates> outcome = match.RunToOutcome();
    ASSERT_TRUE(outcome.has_value()) << "no outcome in five minutes of game time";
    EXPECT_EQ(*outcome, s.outcome);

    std::vector<SimpleCarMovement*> cars = match.Cars();
    ASSERT_FALSE(cars.empty());
    // In the announcement's own frame the cars still alive are driving: the stop is the next frame's.
    int driving = 0;
    for (SimpleCarMovement* car : cars)
        driving += car->IsActive() ? 1 : 0;
    EXPECT_GT(driving, 0);

    match.Step();
    std::vector<engine::Vec3> places;
    for (SimpleCarMovement* car : cars) {
        EXPECT_FALSE(car->IsActive()) << car->gameObject().Name();
        places.push_back(car->transform().Position());
    }
    for (int frame = 0; frame < 30; ++frame)
        match.Step();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        // A car that fell off the floor goes on falling; the others stand where they stopped.
        if (match.Dead(*cars[i]) && cars[i]->transform().Position().y < places[i].y) continue;
        EXPECT_EQ(cars[i]->transform().Position(), places[i]) << cars[i]->gameObject().Name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, MatchStop,
    ::testing::Values(Scenario{"BotsArenaWin", "BotsArena", 1, false, GameplayStates::Win},
                      Scenario{"BotsArenaWinSeed7", "BotsArena", 7, false, GameplayStates::Win},
                      Scenario{"PlayerOffTheFloorLoses", "Game", 3, true, GameplayStates::Lose}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

} // namespace
