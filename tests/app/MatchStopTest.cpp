// Whole matches played in this process from the scene files, watched frame by frame: once Win or
// Lose is announced, every car has stopped by the end of the next frame and stands still after.
#include "game/cars/SimpleCarMovement.h"
#include "tests/app/InProcessMatch.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;

using apptest::InProcessMatch;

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

    std::vector<SimpleCarMovement*> cars = match.Find<SimpleCarMovement>();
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
