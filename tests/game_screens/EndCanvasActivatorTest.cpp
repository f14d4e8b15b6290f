/*
 * Checks an end screen that stays hidden until the match is won or lost, then fills its slots with
 * that result's texts and sprites. The fixture builds the screen beside a state setter. A test
 * requests a state over the event channel, steps the world so that the setter can announce it,
 * then reads the slots and the active flags. One test also raises an announcement with no request
 * behind it, to separate what the setter holds from what the channel says.
 */
#include "game/screens/EndCanvasActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"

#include <gtest/gtest.h>
#include <vector>

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateSetter;
using TolvaneFramework::UI::Runtime::Settings::End::EndCanvasActivator;

namespace {

// An end screen with two slots and a sun-burst, beside a state setter that holds the result.
class EndScreen : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("game");
        world.CreateGameObject("states").AddComponent<GameplayStateSetter>();
        // The slots and the sun-burst are assigned before EndBuild is handed the root, so the
        // screen is complete by then.
        world.BeginBuild();
        engine::GameObject& object = world.CreateGameObject("end");
        screen = &object.AddComponent<EndCanvasActivator>();
        for (int i = 0; i < 2; ++i) {
            EndCanvasActivator::EndData slot;
            // Entry 0 is for a win and entry 1 for a loss, so slot 0 reads "Great" or "Failed".
            // The exclamation mark the tests expect is not in this data; the screen adds it.
            slot.texts = {i == 0 ? "Great" : "Nice", i == 0 ? "Failed" : "Oops"};
            slot.sprites = {"sun", "cloud"};
            slot.image =
                &world.CreateGameObject("picture", &object.transform()).AddComponent<engine::Image>();
            slot.textVisual =
                &world.CreateGameObject("text", &object.transform()).AddComponent<engine::Text>();
            screen->visuals.push_back(slot);
        }
        screen->sunBurst =
            &world.CreateGameObject("burst", &object.transform()).AddComponent<engine::Image>();
        world.EndBuild({&object});
    }

    // Requests a state and lets the setter announce it.
    void Reach(GameplayStates state) {
        GameplayStateChangeEventChannel::InvokeRequestEvent(state);
        world.Step(1.0f / 60);
        world.Step(1.0f / 60);
    }
    bool Shown() const { return screen->gameObject().ActiveSelf(); }
    bool BurstShown() const { return screen->sunBurst->gameObject().ActiveSelf(); }

    engine::World world;
    EndCanvasActivator* screen = nullptr;
};

TEST_F(EndScreen, HiddenFromCreationAndThroughTheWaitingStates) {
    // Checked before any step: the screen must already be hidden when SetUp ends.
    EXPECT_FALSE(Shown());
    Reach(GameplayStates::InGame);
    Reach(GameplayStates::WaitForWin);
    EXPECT_FALSE(Shown());
    Reach(GameplayStates::WaitForLose);
    EXPECT_FALSE(Shown());
}

TEST_F(EndScreen, WinShowsEntryZeroWithAnExclamationAndTheSunBurst) {
    Reach(GameplayStates::Win);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(screen->visuals[0].textVisual->text, "Great!");
    EXPECT_EQ(screen->visuals[1].textVisual->text, "Nice!");
    EXPECT_EQ(screen->visuals[0].image->sprite, "sun");
    EXPECT_TRUE(BurstShown());
}

TEST_F(EndScreen, LoseShowsEntryOneAndHidesTheSunBurst) {
    Reach(GameplayStates::Lose);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(screen->visuals[0].textVisual->text, "Failed!");
    EXPECT_EQ(screen->visuals[1].textVisual->text, "Oops!");
    EXPECT_EQ(screen->visuals[1].image->sprite, "cloud");
    EXPECT_FALSE(BurstShown());
}

TEST_F(EndScreen, TheResultComesFromTheSetterNotFromTheAnnouncement) {
    Reach(GameplayStates::Lose);
    // Nothing was requested here, so the setter still holds Lose while the channel says Win.
    GameplayStateChangeEventChannel::InvokeStateChangeEvent(GameplayStates::Win);
    EXPECT_EQ(screen->visuals[0].textVisual->text, "Failed!");
    EXPECT_FALSE(BurstShown());
}

TEST_F(EndScreen, WithNoSlotsOnlyTheSunBurstIsDecided) {
    // Only the list is emptied. A win must cope with having no slot to fill and still show the
    // screen and its burst.
    screen->visuals.clear();
    Reach(GameplayStates::Win);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(BurstShown());
}

} // namespace
