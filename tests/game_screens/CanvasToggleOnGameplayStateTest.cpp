/*
 * Checks the component that turns gameplay state announcements into true or false activation
 * events, and that the screens' components can be set up from scene files. Each switch gets its
 * fields through the component registry, as a scene file would set them, so registration has to
 * come first. States are then announced directly on the static channel, and a recorder keeps the
 * values the switch raises, in order.
 */
#include "game/screens/CanvasToggleOnGameplayState.h"

#include "engine/assets/JsonFieldValue.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "game/screens/GameStarter.h"
#include "game/screens/ScreensComponents.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::UI::Runtime::CanvasToggleOnGameplayState;

namespace {

// Keeping the whole sequence, not just the last value, lets the tests see repeated and absent
// events as well.
struct Changes {
    std::vector<bool> values;
    void OnActivationChange(bool active) { values.push_back(active); }
};

class ScreenSwitch : public ::testing::Test {
protected:
    void SetUp() override { world.CreateScene("game"); }

    // The fields are written while the object is inactive, so the switch wakes with them set. A
    // later change could come too late to count.
    CanvasToggleOnGameplayState& Switch(GameplayStates activeState, bool disableOnUnmatched) {
        auto& object = world.CreateGameObject("switch");
        object.SetActive(false);
        auto& screen = object.AddComponent<CanvasToggleOnGameplayState>();
        // Fields as a scene file would set them.
        const engine::ComponentType* type =
            engine::ComponentRegistry::Instance().Find("CanvasToggleOnGameplayState");
        // The two fields read here are plain values, so no object reference needs resolving. A
        // field that can't be read becomes a test failure with its reason.
        struct NoReferences : engine::FieldReader {
            engine::Object* ResolveObject(const engine::FieldValue&) override { return nullptr; }
            void Fail(const std::string& why) override { ADD_FAILURE() << why; }
        } reader;
        // The states are passed as their number, so several of them joined with | arrive as one
        // integer.
        EXPECT_TRUE(type->FindField("activeState")
                        ->read(screen, engine::JsonFieldValue(nlohmann::json(static_cast<int>(activeState))),
                               reader));
        EXPECT_TRUE(type->FindField("disableOnUnmatched")
                        ->read(screen, engine::JsonFieldValue(nlohmann::json(disableOnUnmatched)), reader));
        // The listener is added before activation, so an event raised while the switch wakes would
        // be recorded too. That is what gives the check for an empty list its meaning.
        screen.OnActivationChange.AddListener(
            engine::Handler<bool>::Of(&changes, &Changes::OnActivationChange));
        object.SetActive(true);
        return screen;
    }
    static void Announce(GameplayStates state) {
        GameplayStateChangeEventChannel::InvokeStateChangeEvent(state);
    }

    // Runs once before the suite's first test, because Switch looks its component type up in the
    // registry.
    static void SetUpTestSuite() { RegisterScreensComponents(); }

    engine::World world;
    Changes changes;
};

TEST_F(ScreenSwitch, RaisesTrueInsideItsStatesAndFalseOutside) {
    Switch(GameplayStates::Start | GameplayStates::InGame, true);
    EXPECT_TRUE(changes.values.empty()); // nothing until the first announcement
    for (GameplayStates state : {GameplayStates::Loading, GameplayStates::Start, GameplayStates::InGame,
                                 GameplayStates::Win, GameplayStates::Lose})
        Announce(state);
    // Start and InGame each give a true, so the event is raised for every announcement and not
    // only when the value changes.
    EXPECT_EQ(changes.values, (std::vector<bool>{false, true, true, false, false}));
}

TEST_F(ScreenSwitch, WithoutDisableOnUnmatchedIgnoresOtherStates) {
    Switch(GameplayStates::Win, false);
    for (GameplayStates state : {GameplayStates::InGame, GameplayStates::Win, GameplayStates::Lose})
        Announce(state);
    // InGame comes before the match and Lose after it, and neither leaves a false behind.
    EXPECT_EQ(changes.values, std::vector<bool>{true});
}

TEST_F(ScreenSwitch, ADestroyedSwitchRaisesNothing) {
    CanvasToggleOnGameplayState& screen = Switch(GameplayStates::Start, true);
    world.Destroy(screen.gameObject());
    // The switch is gone only once the frame has run, so the announcement has to come after it.
    world.Step(1.0f / 60);
    Announce(GameplayStates::Start);
    EXPECT_TRUE(changes.values.empty());
}

TEST(ScreensRegistration, SceneFilesCanSetTheGateAndBindItsOperation) {
    // This test lies outside the fixture and may run alone, so it registers for itself. In a full
    // run the components are then registered twice, which has to work.
    RegisterScreensComponents();
    const engine::ComponentType* gate = engine::ComponentRegistry::Instance().Find("GameStarter");
    ASSERT_NE(gate, nullptr);
    // Only the names are looked up here: a renamed field or method would break the scene files
    // that use it without any compile error.
    EXPECT_NE(gate->FindField("startBlockers"), nullptr);
    EXPECT_NE(gate->FindMethod("ChangeStateToInGame"), nullptr);
    const engine::ComponentType* screen =
        engine::ComponentRegistry::Instance().Find("CanvasToggleOnGameplayState");
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->FindField("OnActivationChange"), nullptr);
}

} // namespace
