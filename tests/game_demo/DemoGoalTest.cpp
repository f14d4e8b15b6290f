// The demo's goal, end screen, end button and reward trigger.
#include "DemoFixture.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"
#include "framework/economy/EconomyElement.h"
#include "framework/economy/ui/EconomyElementRewardEventChannel.h"
#include "game/demo/DemoCoinRewardTrigger.h"
#include "game/demo/DemoComponents.h"
#include "game/demo/DemoEndCanvasSceneLoader.h"

#include <memory>
#include <string>

namespace demotest {
namespace {

using TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStateSetter;
using TolvaneFramework::Core::SceneManagement::LoadingCanvasRequestEventChannel;
using TolvaneFramework::Economy::Runtime::EconomyElement;
using TolvaneFramework::Economy::Runtime::UI::EconomyElementRewardEventChannel;
using TolvaneFramework::Economy::Runtime::UI::RewardCallback;
using TolvaneFramework::UI::Examples::DemoEndCanvasSceneLoader;

class Goal : public DemoFixture {};

TEST_F(Goal, WalkingIntoTheObjectNamedWinAsksForWin) {
    engine::GameObject& win = world.CreateGameObject("Win");
    // The box spans z = 2.5 to 3.5. At up to 0.0625 units a frame, 90 frames of dragging cover at
    // most about 5.6 units, enough to walk in. A single Win in the list means that walking on
    // raises no second request.
    win.transform().SetPosition({0, 1, 3});
    auto& box = win.AddComponent<engine::BoxCollider>();
    box.SetSize({4, 2, 1});
    // As a trigger it lets the character pass and raises OnTriggerEnter; a solid box would stop it
    // at the near face.
    box.SetIsTrigger(true);
    movement->Activate();
    Drag({270, 300}, {0, 5}, 90);
    EXPECT_EQ(requests.states, std::vector<GameplayStates>{GameplayStates::Win});
}

TEST_F(Goal, OnlyTheExactNamesWinAndLoseAskForAState) {
    struct Case {
        const char* name;
        std::vector<GameplayStates> asked;
    } const cases[] = {
        {"Win", {GameplayStates::Win}},
        {"Lose", {GameplayStates::Lose}},
        {"win", {}},
        {"LOSE", {}},
        {"Win ", {}},
        {"Wall", {}},
    };
    auto& winner = *character->GetComponent<PlayerUIDemoWinner>();
    for (const Case& c : cases) {
        engine::GameObject& other = world.CreateGameObject(c.name);
        // The list belongs to the fixture and outlives a case. Without clearing, the states asked
        // for by "Win" and "Lose" would still be there when "win" is expected to ask for nothing.
        requests.states.clear();
        // Called by hand and without a Step, so physics adds no trigger events of its own for the
        // colliders gathering at the origin.
        winner.OnTriggerEnter(other.AddComponent<engine::BoxCollider>());
        EXPECT_EQ(requests.states, c.asked) << c.name;
    }
}

// The demo's end of a match: its button and its reward. The end screen itself is the game's
// (EndCanvasActivator), tested with the screens and, as the demo scene composes it, by the host.
class EndScreen : public DemoFixture {
protected:
    void SetUp() override {
        DemoFixture::SetUp();
        // The setter answers a request with the state change. The base fixture has none and relies
        // on Announce, so without this object Reach would get no further than the request.
        world.CreateGameObject("setter").AddComponent<GameplayStateSetter>();
    }
    // Requested, stored at once and announced a frame later, as in a run.
    void Reach(GameplayStates state) {
        GameplayStateChangeEventChannel::InvokeRequestEvent(state);
        Step();
    }
};

TEST_F(EndScreen, TheEndButtonClosesTheCurtainWhileItIsInteractable) {
    struct Curtain {
        std::vector<bool> requests;
        void OnRequest(bool isActive) { requests.push_back(isActive); }
    } curtain;
    LoadingCanvasRequestEventChannel::OnRequest.Subscribe(&curtain, &Curtain::OnRequest);
    // The method lookup below goes through the component registry by name, so the demo components
    // have to be registered before it.
    RegisterDemoComponents();
    engine::GameObject& object = world.CreateGameObject("EndButton");
    auto& button = object.AddComponent<engine::Button>();
    auto& loader = object.AddComponent<DemoEndCanvasSceneLoader>();
    // Bound through reflection, so the test also depends on Load being registered under exactly
    // that name.
    button.onClick.AddPersistentCall(
        loader, *engine::ComponentRegistry::Instance().Find("DemoEndCanvasSceneLoader")->FindMethod("Load"));
    button.Click();
    // No Step lies between the click and this check: the request goes out within Click.
    EXPECT_EQ(curtain.requests, std::vector<bool>{true});
    button.interactable = false;
    button.Click();
    EXPECT_EQ(curtain.requests.size(), 1u);
}

TEST_F(EndScreen, TheDemoRewardStartsAtWinAndSplitsItsAmountOverTheIcons) {
    struct Spawner {
        // Stays empty until a request brings a count, which tells no request apart from a request
        // for 0 icons.
        std::optional<int> count;
        void OnRewardRequest(EconomyElement*, engine::Transform*, std::optional<int> c, const RewardCallback&,
                             const RewardCallback&) {
            count = c;
        }
    } spawner;
    EconomyElementRewardEventChannel::OnRewardRequest.Subscribe(&spawner, &Spawner::OnRewardRequest);
    auto coin = std::make_shared<EconomyElement>();
    coin->elementName = "Coin";
    engine::GameObject& object = world.CreateGameObject("RewardTrigger");
    // Inactive while its fields are filled in, so the trigger does not come alive with default
    // values.
    object.SetActive(false);
    auto& trigger = object.AddComponent<DemoCoinRewardTrigger>();
    trigger.targetEconomyElement = coin;
    trigger.visualCount = 4;
    trigger.rewardAmount = 50;
    object.SetActive(true);
    // Lose comes first to show that it starts nothing and does not use up the trigger for the Win
    // after it.
    Reach(GameplayStates::Lose);
    EXPECT_FALSE(spawner.count);
    Reach(GameplayStates::Win);
    EXPECT_EQ(spawner.count, 4);
    // Integer division: the four icons together pay 4 * 12 = 48 of the 50.
    EXPECT_EQ(trigger.AmountForSingleVisualArrive(), 12); // 50 / 4, the remainder unpaid
}

} // namespace
} // namespace demotest
