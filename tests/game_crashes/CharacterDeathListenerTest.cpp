/*
 * Plays whole matches against the referee by letting cars die in chosen orders, then checks who
 * won, the saved level, the SDK reports and the requested state. The fixture sets up the state
 * setter and the referee before any car, because the referee counts cars as they announce
 * themselves. State requests and SDK calls go into one list, so tests can check their order as
 * well as their content. Deaths take effect at once, without a world step; only state
 * announcements need one.
 */
#include "game/crashes/CharacterDeathListener.h"

#include "engine/core/World.h"
#include "engine/services/PublishingSdk.h"
#include "framework/core/save/LevelSave.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"
#include "framework/core/states/GameplayStates.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "tests/game_crashes/CarBuilder.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace crashtest;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateSetter;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStatesName;
using TolvaneFramework::Core::SaveData::LevelSave;

namespace {

using Lines = std::vector<std::string>;

// State requests and SDK reports in one list, so their order shows.
struct Outcomes {
    Lines lines;
    void OnRequest(GameplayStates state) { lines.push_back("request " + GameplayStatesName(state)); }
    // Announcements arrive in a later step than the requests, so they are kept in a list of their
    // own and do not disturb the order checked in lines.
    void OnAnnounce(GameplayStates state) { announced.push_back(GameplayStatesName(state)); }
    Lines announced;
};

class Referee : public ::testing::Test {
protected:
    // The referee must exist before the first MakeCar: a car that announced itself earlier would
    // be missing from its count.
    void SetUp() override {
        world.CreateScene("game");
        world.CreateGameObject("states").AddComponent<GameplayStateSetter>();
        LevelSave::SetLevel(4); // playing the level shown as 5
        referee = &world.CreateGameObject("referee").AddComponent<CharacterDeathListener>();
        GameplayStateChangeEventChannel::OnRequest.Subscribe(&outcomes, &Outcomes::OnRequest);
        engine::PublishingSdk::Current().SetCallObserver(
            [this](const std::string& call, std::optional<std::int64_t> level) {
                // A call that carries no level shows as -1, so it cannot pass for a report with a
                // real level.
                outcomes.lines.push_back(call + " " + std::to_string(level.value_or(-1)));
            });
    }

    // The player's car and three computer cars, created in that order.
    void FullMatch() {
        // Detectors() keeps this order, so the player is entry 0 and bots[i] is entry i + 1.
        player = MakeCar(world, "player", Driver::Player);
        for (int i = 1; i <= 3; ++i)
            bots.push_back(MakeCar(world, "bot" + std::to_string(i), Driver::Computer));
    }

    engine::World world;
    CharacterDeathListener* referee = nullptr;
    Outcomes outcomes;
    Car player;
    std::vector<Car> bots;
};

TEST_F(Referee, CountsTheCarsInTheOrderTheyAppear) {
    FullMatch();
    ASSERT_EQ(referee->Detectors().size(), 4u);
    EXPECT_EQ(referee->Detectors()[0].Get(), player.trigger);
    EXPECT_EQ(referee->Detectors()[3].Get(), bots[2].trigger);
}

TEST_F(Referee, TheLastComputerDeathWinsAdvancingTheLevelBeforeReportingAndRequesting) {
    FullMatch();
    // Two of the four cars die, out of creation order. The player and bots[2] remain, so nothing
    // is decided yet.
    bots[1].Die();
    bots[0].Die();
    EXPECT_TRUE(outcomes.lines.empty());
    EXPECT_EQ(LevelSave::Level(), 4);

    bots[2].Die();
    EXPECT_EQ(LevelSave::Level(), 5);
    // The win raises the saved level from 4 to 5 before reporting, and the report shows the saved
    // level plus one, hence 6. A loss leaves the level at 4 and reports 5.
    EXPECT_EQ(outcomes.lines, (Lines{"level_completed 6", "request Win"}));
    ASSERT_EQ(referee->Detectors().size(), 1u);
    EXPECT_EQ(referee->Detectors()[0].Get(), player.trigger);
}

class PlayerDeath : public Referee, public ::testing::WithParamInterface<int> {};

// After 0, 1 or 2 computer deaths the player's death requests Lose first and then reports the level
// being played.
TEST_P(PlayerDeath, LosesAtAnyTimeBeforeTheOutcome) {
    FullMatch();
    const int botsDead = GetParam();
    for (int i = 0; i < botsDead; ++i)
        bots[static_cast<std::size_t>(i)].Die();
    EXPECT_TRUE(outcomes.lines.empty());
    // With two computer cars already dead this death also leaves a single car, yet it must lose:
    // the player's death outranks the count of survivors.
    player.Die();
    EXPECT_EQ(outcomes.lines, (Lines{"request Lose", "level_failed 5"}));
    EXPECT_EQ(GameplayStateSetter::State(), GameplayStates::Lose);
}

// Stops at 2, because a third computer death would already have won the match.
INSTANTIATE_TEST_SUITE_P(ComputerDeathsBefore, PlayerDeath, ::testing::Values(0, 1, 2));

// One order of the two deaths, with everything it should lead to: requests and reports, the saved
// level, the state, and the announcements of the next step.
struct SameFrameCase {
    const char* name;
    bool playerFirst;
    Lines expected;
    int level;
    GameplayStates finalState;
    Lines announced;
};
void PrintTo(const SameFrameCase& c, std::ostream* out) {
    *out << c.name;
}

class SameFrame : public Referee, public ::testing::WithParamInterface<SameFrameCase> {};

// The player's car and the last computer car die in one frame: the first death handled decides, and
// the second changes neither the state, the level nor the reports.
TEST_P(SameFrame, PlayerAndLastComputerDyingTogetherAreJudgedByTheFirstToReport) {
    // Only this test listens to announcements, to show that a second death does not queue a second
    // state.
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(&outcomes, &Outcomes::OnAnnounce);
    world.Step(1.0f / 60); // the setter's own Loading announcement
    FullMatch();
    // Leaves the player and bots[2], so either next death decides the match.
    bots[0].Die();
    bots[1].Die();
    // Drops what the setup step announced, leaving only the outcome to compare.
    outcomes.announced.clear();

    const SameFrameCase& c = GetParam();
    // No step runs between the two deaths, so both fall in the same frame and only the call order
    // separates them.
    if (c.playerFirst) {
        player.Die();
        bots[2].Die();
    } else {
        bots[2].Die();
        player.Die();
    }
    EXPECT_EQ(outcomes.lines, c.expected);
    EXPECT_EQ(LevelSave::Level(), c.level);
    // The state has already changed here, before the step that announces it.
    EXPECT_EQ(GameplayStateSetter::State(), c.finalState);
    // Delivers the pending announcement. Exactly one entry is expected, so the later death must
    // not have replaced the outcome or added another.
    world.Step(1.0f / 60);
    EXPECT_EQ(outcomes.announced, c.announced);
}

INSTANTIATE_TEST_SUITE_P(Orders, SameFrame,
                         ::testing::Values(SameFrameCase{"ComputerFirstWins",
                                                         false,
                                                         {"level_completed 6", "request Win"},
                                                         5,
                                                         GameplayStates::Win,
                                                         {"Win"}},
                                           SameFrameCase{"PlayerFirstLoses",
                                                         true,
                                                         {"request Lose", "level_failed 5"},
                                                         4,
                                                         GameplayStates::Lose,
                                                         {"Lose"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is true when the player dies first and the match is lost, false when the computer
// cars die first and it is won.
class AfterTheOutcome : public Referee, public ::testing::WithParamInterface<bool> {};

// Before the cars stop, a frame after the outcome is announced, another car may still die: the
// outcome stands, whoever it is.
TEST_P(AfterTheOutcome, ADeathChangesNeitherStateNorLevelNorReports) {
    FullMatch();
    const bool lost = GetParam();
    if (lost) player.Die();
    // After a loss three computer cars remain, and their deaths take the count through 2 and 1 to
    // 0. Reaching one car must not turn the loss into a win.
    for (Car& bot : bots)
        bot.Die();
    if (!lost) player.Die();
    if (lost) {
        EXPECT_EQ(outcomes.lines, (Lines{"request Lose", "level_failed 5"}));
        EXPECT_EQ(LevelSave::Level(), 4);
        EXPECT_EQ(GameplayStateSetter::State(), GameplayStates::Lose);
    } else {
        EXPECT_EQ(outcomes.lines, (Lines{"level_completed 6", "request Win"}));
        EXPECT_EQ(LevelSave::Level(), 5);
        EXPECT_EQ(GameplayStateSetter::State(), GameplayStates::Win);
    }
    // Cars are still taken off the list after the outcome, so all four are gone.
    EXPECT_TRUE(referee->Detectors().empty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AfterTheOutcome, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Lost" : "Won"); });

TEST_F(Referee, AllComputerMatchIsWonWhenOneCarIsLeftAndNeverLost) {
    for (int i = 1; i <= 3; ++i)
        bots.push_back(MakeCar(world, "bot" + std::to_string(i), Driver::Computer));
    // Three cars go to two, which decides nothing; the next death leaves only bots[1] and wins,
    // although no player's car was ever there.
    bots[0].Die();
    EXPECT_TRUE(outcomes.lines.empty());
    bots[2].Die();
    EXPECT_EQ(outcomes.lines, (Lines{"level_completed 6", "request Win"}));
    // The last car dying before the cars stop wins nothing more.
    bots[1].Die();
    EXPECT_EQ(outcomes.lines, (Lines{"level_completed 6", "request Win"}));
    EXPECT_EQ(LevelSave::Level(), 5);
}

TEST_F(Referee, ADerivedPlayerSteeringDrivesAComputerCar) {
    player = MakeCar(world, "player", Driver::Player);
    Car impostor = MakeCar(world, "impostor", Driver::DerivedPlayer);
    bots.push_back(MakeCar(world, "bot", Driver::Computer));
    // Had this counted as the player's car, the match would be lost here. Instead three cars
    // become two.
    impostor.Die();
    EXPECT_TRUE(outcomes.lines.empty());
    bots[0].Die();
    EXPECT_EQ(outcomes.lines, (Lines{"level_completed 6", "request Win"}));
}

TEST_F(Referee, ACarFromBeforeTheRefereeIsNotCountedButItsDeathIsStillJudged) {
    // The old referee has to be gone before the early car is built, or it would count that car.
    world.Destroy(referee->gameObject());
    world.Step(1.0f / 60);
    Car early = MakeCar(world, "early", Driver::Computer);
    referee = &world.CreateGameObject("referee").AddComponent<CharacterDeathListener>();
    player = MakeCar(world, "player", Driver::Player);
    bots.push_back(MakeCar(world, "bot", Driver::Computer));
    bots.push_back(MakeCar(world, "bot2", Driver::Computer));
    EXPECT_EQ(referee->Detectors().size(), 3u);

    early.Die(); // removes nothing: three cars are still counted
    EXPECT_TRUE(outcomes.lines.empty());
    // The count goes from three to two here and to one with bots[1], so the early car's death did
    // not bring the win any closer.
    bots[0].Die();
    EXPECT_TRUE(outcomes.lines.empty());
    bots[1].Die();
    EXPECT_EQ(outcomes.lines, (Lines{"level_completed 6", "request Win"}));
}

TEST_F(Referee, ACarDiesOnce) {
    FullMatch();
    bots[0].Die();
    // The source reports again, but the trigger stopped listening after the first death, so the
    // referee is not told twice. The count goes from 4 to 3 and then to 2.
    bots[0].Die();
    bots[1].Die();
    EXPECT_TRUE(outcomes.lines.empty()); // a second count of bot 1 would have left one car
    EXPECT_EQ(referee->Detectors().size(), 2u);
}

TEST_F(Referee, ADestroyedRefereeHearsNothing) {
    world.Destroy(referee->gameObject());
    world.Step(1.0f / 60);
    // The channel's events are static and outlive the referee. No car or other listener subscribes
    // in this test, so any handler left over would be the referee's.
    EXPECT_EQ(CharacterDeathEventChannel::OnDetectorSpawned.HandlerCount(), 0u);
    EXPECT_EQ(CharacterDeathEventChannel::OnCharacterDead.HandlerCount(), 0u);
}

} // namespace
