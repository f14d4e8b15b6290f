// The scene start trigger: one second after its first frame it asks for Start, then for the
// curtain to open, in that order and in the same frame.
#include "framework/ui/examples/UIDemoLoadingDisabler.h"

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"
#include "framework/core/scenes/SceneLoader.h"
#include "framework/core/states/GameplayStateChangeEventChannel.h"
#include "framework/core/states/GameplayStateSetter.h"
#include "framework/ui/loading/LoadingCanvasActivator.h"

#include <gmock/gmock.h>

namespace TolvaneFramework::UI::Examples {
namespace {

using Core::Runtime::States::Gameplay::GameplayStateChangeEventChannel;
using Core::Runtime::States::Gameplay::GameplayStates;
using Core::Runtime::States::Gameplay::GameplayStateSetter;
using Core::SceneManagement::LoadingCanvasRequestEventChannel;
using Runtime::Loading::LoadingCanvasActivator;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Eight frames make exactly one second. 1/8 is exact in binary, so the sum has no rounding error
// that could move the trigger by a frame.
constexpr float kFrame = 0.125f;

// Both request channels write to the same list, which is what makes their order visible; two lists
// would hide a curtain opened before Start. State changes go to a separate list because they are
// answers to requests, not requests.
struct Requests {
    std::vector<std::string> lines;
    std::vector<std::string> announced;
    void GameplayStateChangeEventChannelOnOnRequest(GameplayStates state) {
        lines.push_back(std::string("state ") + Core::Runtime::States::Gameplay::GameplayStatesName(state));
    }
    void GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state) {
        announced.push_back(Core::Runtime::States::Gameplay::GameplayStatesName(state));
    }
    void LoadingCanvasRequestEventChannelOnOnRequest(bool isActive) {
        lines.push_back(isActive ? "close curtain" : "open curtain");
    }
};

class UIDemoLoadingDisablerTest : public ::testing::Test {
protected:
    // Subscribes to requests before any trigger exists, so none can be missed. State changes are
    // left out here because just one test has a setter to announce them.
    void SetUp() override {
        GameplayStateChangeEventChannel::OnRequest.Subscribe(
            &requests, &Requests::GameplayStateChangeEventChannelOnOnRequest);
        LoadingCanvasRequestEventChannel::OnRequest.Subscribe(
            &requests, &Requests::LoadingCanvasRequestEventChannelOnOnRequest);
        world.CreateScene("Game");
    }

    // Adds the trigger to an active object with its default settings; its one-second wait counts
    // from the first frame stepped afterwards.
    UIDemoLoadingDisabler& MakeTrigger(const char* name = "Trigger") {
        return world.CreateGameObject(name).AddComponent<UIDemoLoadingDisabler>();
    }
    // Frame counts run one higher than the time suggests: the first step is the trigger's first
    // frame, so n steps put it (n - 1) / 8 s past that frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }

    engine::World world;
    Requests requests;
};

TEST_F(UIDemoLoadingDisablerTest, AsksForStartThenTheOpenCurtainOneSecondAfterItsFirstFrame) {
    MakeTrigger();
    Step(8); // the first frame and seven more: 0.875 s since it
    EXPECT_THAT(requests.lines, IsEmpty());
    // The ninth frame is 8 * 0.125 = 1.0 s after the first, and both requests arrive in it.
    Step();
    EXPECT_THAT(requests.lines, ElementsAre("state Start", "open curtain"));
    // Ten more frames pass the one-second mark again, so a wait that repeated would show up as
    // extra lines.
    Step(10);
    EXPECT_THAT(requests.lines, ElementsAre("state Start", "open curtain"));
}

TEST_F(UIDemoLoadingDisablerTest, SwitchedOffOrDestroyedWithinTheSecondItAsksForNothing) {
    UIDemoLoadingDisabler& switchedOff = MakeTrigger("Off");
    UIDemoLoadingDisabler& destroyed = MakeTrigger("Gone");
    // Four frames put both triggers 0.375 s into their wait, so neither has asked for anything
    // yet.
    Step(4);
    switchedOff.gameObject().SetActive(false);
    world.Destroy(destroyed.gameObject());
    Step(10);
    // Switching the object on again must not resume or restart the wait: ten frames would be
    // enough for a new one to finish.
    switchedOff.gameObject().SetActive(true);
    Step(10);
    EXPECT_THAT(requests.lines, IsEmpty());
}

TEST_F(UIDemoLoadingDisablerTest, TwoTriggersAskTwiceAndTheCurtainOpensOnce) {
    // Subscribed before the setter is created, so the list also holds Loading, a state that no
    // recorded request asked for.
    GameplayStateChangeEventChannel::OnStateChange.Subscribe(
        &requests, &Requests::GameplayStateChangeEventChannelOnOnStateChange);
    world.CreateGameObject("Setter").AddComponent<GameplayStateSetter>();
    Core::SceneManagement::SceneLoader::LoadingDuration = 0.5f;
    // The curtain starts at radius 0, closed, so the first open request has something to animate.
    auto material = std::make_shared<engine::Material>();
    material->SetFloat(LoadingCanvasActivator::kRadiusProperty, 0.0f);
    world.BeginBuild();
    engine::GameObject& curtainObject = world.CreateGameObject("Curtain");
    LoadingCanvasActivator& curtain = curtainObject.AddComponent<LoadingCanvasActivator>();
    curtain.max = 1.0f;
    curtain.m = material;
    world.EndBuild({&curtainObject});
    MakeTrigger("First");
    MakeTrigger("Second");

    Step(9);
    // Each trigger sends its pair without a break, so the second Start comes after the first
    // request to open.
    EXPECT_THAT(requests.lines, ElementsAre("state Start", "open curtain", "state Start", "open curtain"));
    EXPECT_EQ(GameplayStateSetter::State(), GameplayStates::Start);
    EXPECT_EQ(curtain.LoadingStatus(), LoadingCanvasActivator::Status::InLerpUnVisible);
    // 0.5 s at 1/8 s a frame: open four frames later, not restarted by the second ask.
    Step(3);
    // Three frames are 0.375 s of the 0.5 s. The fourth completes it, which would come too early
    // if the second request had started the animation over.
    EXPECT_EQ(curtain.LoadingStatus(), LoadingCanvasActivator::Status::InLerpUnVisible);
    Step();
    EXPECT_EQ(curtain.LoadingStatus(), LoadingCanvasActivator::Status::UnVisible);
    // The setter announces the second Start although the state is already Start, so listeners must
    // cope with a repeat.
    EXPECT_THAT(requests.announced, ElementsAre("Loading", "Start", "Start"));
}

} // namespace
} // namespace TolvaneFramework::UI::Examples
