// The demo's goal, end screen, end button and reward trigger.
#include "DemoFixture.h"
#include "engine/core/Reflection.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"
#include "framework/economy/EconomyElement.h"
#include "framework/economy/ui/EconomyElementRewardEventChannel.h"
#include "game/demo/DemoCoinRewardTrigger.h"
#include "game/demo/DemoComponents.h"
#include "game/demo/DemoEndCanvasSceneLoader.h"
#include "game/demo/DemoEndScreen.h"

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
    win.transform().SetPosition({0, 1, 3});
    auto& box = win.AddComponent<engine::BoxCollider>();
    box.SetSize({4, 2, 1});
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
        requests.states.clear();
        winner.OnTriggerEnter(other.AddComponent<engine::BoxCollider>());
        EXPECT_EQ(requests.states, c.asked) << c.name;
    }
}

// What the trace received, as "<event> <first field's value>".
struct TraceLines : engine::TraceSink {
    std::vector<std::string> lines;
    void WriteEvent(std::string_view event, engine::TraceFields fields) override {
        std::string line(event);
        for (const engine::TraceField& f : fields)
            line += std::string(" ") + (f.integer ? "true" : "false");
        lines.push_back(line);
    }
};

class EndScreen : public DemoFixture {
protected:
    void SetUp() override {
        DemoFixture::SetUp();
        engine::Trace::SetSink(&trace);
        world.CreateGameObject("setter").AddComponent<GameplayStateSetter>();
        engine::GameObject& object = world.CreateGameObject("EndScreen");
        object.SetActive(false);
        success = &world.CreateGameObject("Success", &object.transform());
        failure = &world.CreateGameObject("Failure", &object.transform());
        label = &world.CreateGameObject("Result", &object.transform()).AddComponent<engine::Text>();
        screen = &object.AddComponent<DemoEndScreen>();
        screen->successPanel = success;
        screen->failurePanel = failure;
        screen->resultText = label;
        object.SetActive(true);
    }
    void TearDown() override {
        engine::Trace::SetSink(nullptr);
        DemoFixture::TearDown();
    }
    // Requested, stored at once and announced a frame later, as in a run.
    void Reach(GameplayStates state) {
        GameplayStateChangeEventChannel::InvokeRequestEvent(state);
        Step();
    }

    TraceLines trace;
    DemoEndScreen* screen = nullptr;
    engine::GameObject* success = nullptr;
    engine::GameObject* failure = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(EndScreen, StaysHiddenUntilWinOrLose) {
    EXPECT_FALSE(screen->IsShown());
    for (GameplayStates state : {GameplayStates::Start, GameplayStates::InGame, GameplayStates::WaitForWin,
                                 GameplayStates::WaitForLose})
        Reach(state);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(EndScreen, ShowsSuccessAtWinAndFailureAtLose) {
    Reach(GameplayStates::Win);
    EXPECT_TRUE(screen->IsShown());
    EXPECT_TRUE(screen->ShowsSuccess());
    EXPECT_TRUE(success->ActiveSelf());
    EXPECT_FALSE(failure->ActiveSelf());
    EXPECT_EQ(label->text, "You win!");
    Reach(GameplayStates::Lose);
    EXPECT_FALSE(screen->ShowsSuccess());
    EXPECT_FALSE(success->ActiveSelf());
    EXPECT_TRUE(failure->ActiveSelf());
    EXPECT_EQ(label->text, "You lose!");
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"end_screen true", "end_screen false"}));
}

TEST_F(EndScreen, TheEndButtonClosesTheCurtainWhileItIsInteractable) {
    struct Curtain {
        std::vector<bool> requests;
        void OnRequest(bool isActive) { requests.push_back(isActive); }
    } curtain;
    LoadingCanvasRequestEventChannel::OnRequest.Subscribe(&curtain, &Curtain::OnRequest);
    RegisterDemoComponents();
    engine::GameObject& object = world.CreateGameObject("EndButton");
    auto& button = object.AddComponent<engine::Button>();
    auto& loader = object.AddComponent<DemoEndCanvasSceneLoader>();
    button.onClick.AddPersistentCall(
        loader, *engine::ComponentRegistry::Instance().Find("DemoEndCanvasSceneLoader")->FindMethod("Load"));
    button.Click();
    EXPECT_EQ(curtain.requests, std::vector<bool>{true});
    button.interactable = false;
    button.Click();
    EXPECT_EQ(curtain.requests.size(), 1u);
}

TEST_F(EndScreen, TheDemoRewardStartsAtWinAndSplitsItsAmountOverTheIcons) {
    struct Spawner {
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
    object.SetActive(false);
    auto& trigger = object.AddComponent<DemoCoinRewardTrigger>();
    trigger.targetEconomyElement = coin;
    trigger.visualCount = 4;
    trigger.rewardAmount = 50;
    object.SetActive(true);
    Reach(GameplayStates::Lose);
    EXPECT_FALSE(spawner.count);
    Reach(GameplayStates::Win);
    EXPECT_EQ(spawner.count, 4);
    EXPECT_EQ(trigger.AmountForSingleVisualArrive(), 12); // 50 / 4, the remainder unpaid
}

} // namespace
} // namespace demotest
