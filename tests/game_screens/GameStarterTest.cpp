/*
 * Checks the gate that turns a press in the Start state into one InGame request with a light
 * haptic impact, and what holds it back: other states, a press already down, an open panel and
 * blocker rectangles. Tests announce states by hand, feed presses through the input system, step
 * frames and compare the recorded requests. No setter runs here, so a request is never followed by
 * an announcement unless the test makes one. The blocker cases reuse the same fixture to probe the
 * pixels around two rectangles.
 */
#include "game/screens/GameStarter.h"

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/services/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/ui/settings/CanvasToggleEventChannel.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates;
using TolvaneFramework::UI::Runtime::Settings::CanvasToggleEventChannel;
using TolvaneFramework::UI::Scripts::GameStarter;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps order and duplicates, so a test can tell one request from two.
struct Requests {
    std::vector<GameplayStates> states;
    void OnRequest(GameplayStates state) { states.push_back(state); }
};

// The gate alone: requests are recorded instead of stored, and announcements are raised by hand, as
// the state setter would a frame after a request.
class StartGate : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("game");
        GameplayStateChangeEventChannel::OnRequest.Subscribe(&requests, &Requests::OnRequest);
        gate = &world.CreateGameObject("gate").AddComponent<GameStarter>();
    }

    static void Announce(GameplayStates state) {
        GameplayStateChangeEventChannel::InvokeStateChangeEvent(state);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    void Press(float x, float y) {
        input.PointerPress(x, y);
        Step(2);
    }
    // A 100 x 100 rectangle on a full-screen canvas, centred on (centreX, centreY) pixels.
    engine::RectTransform& Blocker(float centreX, float centreY) {
        // Made on first use and shared by later blockers. Anchors from 0 to 1 with no extra size
        // stretch it over the whole screen.
        if (!canvas) {
            canvas = &world.CreateGameObject("canvas").AddComponent<engine::RectTransform>();
            canvas->anchorMin = {0, 0};
            canvas->anchorMax = {1, 1};
            canvas->sizeDelta = {0, 0};
        }
        auto& rect =
            world.CreateGameObject("blocker", &canvas->transform()).AddComponent<engine::RectTransform>();
        // With both anchors in the canvas's lower-left corner, the position counts pixels from
        // that corner and sizeDelta is the full size.
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = {centreX, centreY};
        rect.sizeDelta = {100, 100};
        gate->startBlockers.push_back(&rect);
        return rect;
    }
    static int Impacts() { return engine::Haptics::Recorder().LightImpactCount(); }

    // The rig must be declared first, because the two references below bind to what it returns.
    testrig::Rig rig{{.input = true}};
    engine::InputSystem& input = rig.Input();
    engine::World& world = rig.World();
    Requests requests;
    GameStarter* gate = nullptr;
    engine::RectTransform* canvas = nullptr;
};

TEST_F(StartGate, OnePressInStartRequestsInGameOnceWithALightImpact) {
    Announce(GameplayStates::Start);
    Press(10, 900);
    // The gate last heard Start and hears nothing more, yet these extra frames must not bring a
    // second request from the same press.
    Step(5);
    EXPECT_EQ(requests.states, std::vector<GameplayStates>{GameplayStates::InGame});
    EXPECT_EQ(Impacts(), 1);
}

TEST_F(StartGate, PressesOutsideStartDoNothing) {
    Press(10, 10); // nothing announced yet: the gate waits in Loading
    for (GameplayStates state : {GameplayStates::Loading, GameplayStates::InGame, GameplayStates::Win,
                                 GameplayStates::Lose, GameplayStates::WaitForWin}) {
        Announce(state);
        Press(10, 10);
    }
    EXPECT_TRUE(requests.states.empty());
    EXPECT_EQ(Impacts(), 0);
}

TEST_F(StartGate, APressHeldSinceBeforeStartDoesNotStartTheMatch) {
    // The pointer goes down a frame before Start and stays down, so the gate has to react to a new
    // press and not to a held one.
    input.PointerDown(10, 10);
    Step();
    Announce(GameplayStates::Start);
    Step(5);
    EXPECT_TRUE(requests.states.empty());
    // Releasing and pressing again shows that the gate was only waiting for a fresh press.
    input.PointerUp();
    Step();
    Press(10, 10);
    EXPECT_EQ(requests.states, std::vector<GameplayStates>{GameplayStates::InGame});
}

TEST_F(StartGate, AnyOpenPanelBlocksUntilAnyPanelCloses) {
    Announce(GameplayStates::Start);
    CanvasToggleEventChannel::Invoke("Settings", true);
    // This press and the one after the close hit the same spot, so only the toggle between them
    // explains the different result.
    Press(10, 10);
    EXPECT_TRUE(requests.states.empty());
    CanvasToggleEventChannel::Invoke("Shop", false); // another panel's name still releases the gate
    Press(10, 10);
    EXPECT_EQ(requests.states, std::vector<GameplayStates>{GameplayStates::InGame});
}

// A panel's gamepad menu that closes the panel on the south button, updated before the gate.
class ClosesOnSouth : public engine::Behaviour {
public:
    // The close goes out in the same frame as the press. A gate updated after this sees itself
    // unblocked while the key still counts as newly pressed.
    void Update() override {
        if (engine::Input::KeyPressedThisFrame("pad_south"))
            CanvasToggleEventChannel::Invoke("Settings", false);
    }
};

// The south press that closes a panel is the panel's, whichever of the two updates first; the next
// one starts the match.
TEST_F(StartGate, TheGamepadPressThatClosesAPanelDoesNotStartTheMatch) {
    world.CreateGameObject("menu").AddComponent<ClosesOnSouth>();
    // The fixture's gate was created before the menu and this one after it, which covers both
    // update orders.
    GameStarter& laterGate = world.CreateGameObject("later gate").AddComponent<GameStarter>();
    Announce(GameplayStates::Start);
    CanvasToggleEventChannel::Invoke("Settings", true);
    input.KeyPress("pad_south");
    Step(2);
    EXPECT_TRUE(requests.states.empty()) << "the gate updated after the menu started the match";
    // The close did arrive, so the missing request is not due to a panel that is still open.
    EXPECT_FALSE(laterGate.isBlocking);
    // The menu sends its close again on this press, though no panel is open now. Such a close must
    // not use up the press.
    input.KeyPress("pad_south");
    Step(2);
    EXPECT_EQ(requests.states.size(), 2u) << "both gates start on the next press";
}

// A direct call skips the state check and the haptics of a press: it requests once before any
// announcement and once more in Win.
TEST_F(StartGate, ChangeStateToInGameRequestsInAnyStateWithoutHaptics) {
    gate->ChangeStateToInGame();
    Announce(GameplayStates::Win);
    gate->ChangeStateToInGame();
    EXPECT_EQ(requests.states, (std::vector<GameplayStates>{GameplayStates::InGame, GameplayStates::InGame}));
    EXPECT_EQ(Impacts(), 0);
}

TEST_F(StartGate, ADestroyedGateHearsNothing) {
    world.Destroy(gate->gameObject());
    // The step lets the destruction take effect before the handlers are counted. The recorder
    // listens to OnRequest, which is not among the counted events.
    Step();
    EXPECT_EQ(GameplayStateChangeEventChannel::OnStateChange.HandlerCount(), 0u);
    EXPECT_EQ(CanvasToggleEventChannel::OnToggleRequest.HandlerCount(), 0u);
}

// A press position in pixels and whether it should start the match.
struct BlockerCase {
    const char* name;
    float x, y;
    bool starts;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlockerCase.
void PrintTo(const BlockerCase& c, std::ostream* out) {
    *out << c.name;
}

class StartBlockers : public StartGate, public ::testing::WithParamInterface<BlockerCase> {};

// Blockers centred on (270, 480) and (100, 100): pixels 220..319 x 430..529 and 50..149 x 50..149.
TEST_P(StartBlockers, APressStartsOnlyOutsideEveryBlocker) {
    Blocker(270, 480);
    Blocker(100, 100);
    Announce(GameplayStates::Start);
    const BlockerCase& c = GetParam();
    Press(c.x, c.y);
    EXPECT_EQ(requests.states.size(), c.starts ? 1u : 0u) << c.name;
    EXPECT_EQ(Impacts(), c.starts ? 1 : 0) << c.name;
}

// The lower edge belongs to a blocker and the upper one does not: 270 - 50 = 220 blocks and 219
// starts, while 270 + 50 = 320 starts and 319 blocks. The names become test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Edges, StartBlockers,
    ::testing::Values(
        BlockerCase{"CentreOfTheFirst", 270, 480, false}, BlockerCase{"InsideTheLeftEdge", 220, 480, false},
        BlockerCase{"OnePixelLeftOfIt", 219, 480, true}, BlockerCase{"InsideTheRightEdge", 319, 480, false},
        BlockerCase{"OnePixelRightOfIt", 320, 480, true}, BlockerCase{"InsideTheBottomEdge", 270, 430, false},
        BlockerCase{"OnePixelBelowIt", 270, 429, true}, BlockerCase{"InsideTheTopEdge", 270, 529, false},
        BlockerCase{"OnePixelAboveIt", 270, 530, true}, BlockerCase{"InsideTheSecond", 149, 50, false},
        BlockerCase{"BetweenBoth", 200, 300, true}),
    [](const ::testing::TestParamInfo<BlockerCase>& info) { return std::string(info.param.name); });

TEST_F(StartGate, ADestroyedBlockerBlocksNothing) {
    engine::RectTransform& rect = Blocker(270, 480);
    // The test leaves the gate's startBlockers list alone, so the gate itself must pass over the
    // entry whose object is gone.
    world.Destroy(rect.gameObject());
    Step();
    Announce(GameplayStates::Start);
    Press(270, 480);
    EXPECT_EQ(requests.states, std::vector<GameplayStates>{GameplayStates::InGame});
}

} // namespace
