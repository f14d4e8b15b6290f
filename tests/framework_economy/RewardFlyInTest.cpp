// The reward fly-in: icon pool, scatter, flights to a target read once, the fixed pauses and the
// callbacks, and the trigger that turns a trigger request into balance changes.
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/PreferenceStore.h"
#include "engine/ui/EngineUiComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/economy/EconomyElementHolder.h"
#include "framework/economy/EconomyElementRewardTriggerBase.h"
#include "framework/economy/ui/EconomyElementRewardEventChannel.h"
#include "framework/economy/ui/EconomyElementRewardSpawner.h"
#include "framework/economy/ui/ScreenPoint.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace TolvaneFramework::Economy::Runtime::UI {
namespace {

// A power of two, so frame times add up exactly.
constexpr float kFrame = 1.0f / 64.0f;

// A trigger with fixed amounts.
class FixedTrigger : public EconomyElementRewardTriggerBase {
public:
    int VisualEconomyElementCount() const override { return visual_; }
    void SetVisualEconomyElementCount(int value) override { visual_ = value; }
    int AmountForSingleVisualArrive() const override { return single_; }
    void SetAmountForSingleVisualArrive(int value) override { single_ = value; }
    // Four icons of 25 each add up to 100. Both values are 0 until these two overrides have run,
    // so a balance that grows shows that they ran before the icons were requested.
    void CalculateAmount() override { SetVisualEconomyElementCount(4); }
    void SetAmount() override { SetAmountForSingleVisualArrive(25); }

private:
    int visual_ = 0;
    int single_ = 0;
};

class FlyIn : public ::testing::Test {
protected:
    // Builds the smallest scene that can play the show: a canvas with an icon pattern, a target
    // and a spawner. The spawner stays inactive until its pattern, stats and scatter area are set,
    // so it doesn't wake half configured.
    void SetUp() override {
        engine::RegisterEngineUiComponents(); // icons are copied through the registry
        world.CreateScene("game");
        coin = std::make_shared<EconomyElement>();
        coin->elementName = "Coin";

        engine::GameObject& canvasObject = world.CreateGameObject("canvas");
        // Anchors from 0 to 1 stretch the canvas over the whole screen, so the anchors of its
        // children are fractions of the screen.
        Rect(canvasObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        canvas = &canvasObject.transform();

        engine::GameObject& pattern = world.CreateGameObject("icon", canvas);
        // The pattern is a model for copies and stays switched off, so it is never seen itself.
        pattern.SetActive(false);
        Rect(pattern, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64});
        pattern.AddComponent<engine::Image>();

        engine::GameObject& targetObject = world.CreateGameObject("counter", canvas);
        // With both anchors at the corner (0, 0), the anchored position is the screen point
        // itself. The landing test can therefore compare with kTarget directly.
        target = &Rect(targetObject, {0, 0}, {0, 0}, kTarget, {10, 10});

        // At a quarter of the screen: (135, 240) on the default 540 x 960 screen.
        engine::GameObject& spawnerObject = world.CreateGameObject("spawner", canvas);
        spawnerObject.SetActive(false);
        Rect(spawnerObject, {0.25f, 0.25f}, {0.25f, 0.25f}, {0, 0}, {0, 0});
        spawner = &spawnerObject.AddComponent<EconomyElementRewardSpawner>();
        spawner->coinImage = &pattern;
        // Ties the coin element to the sprite "coin" and the scale (2, 2, 1). An element without
        // such an entry can't be shown.
        spawner->rewardStats = {EconomyElementRewardStat{coin, "coin", {2, 2, 1}, true}};
        spawner->scatterMinMaxXY = {0.1f, 0.9f, 0.1f, 0.9f};
        spawnerObject.SetActive(true);
    }

    static engine::RectTransform& Rect(engine::GameObject& object, engine::Vec2 anchorMin,
                                       engine::Vec2 anchorMax, engine::Vec2 position, engine::Vec2 size) {
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    // Sends a request for the coin unless another element is given. An empty count leaves the
    // spawner's coinCount as it is. Arrivals are counted and the final callback records its game
    // time, so tests can check both how often and when.
    void Request(std::optional<int> count, EconomyElement* element = nullptr) {
        EconomyElementRewardEventChannel::RequestReward(
            element ? element : coin.get(), &target->transform(), count, [this] { ++arrived; },
            [this] { doneAt.push_back(engine::Time::GameTime()); });
    }
    void Run(float seconds) {
        // The cast drops a part frame, so the run is never longer than asked: 2.98 s is 190.72
        // frames and runs 190, which is 2.96875 s.
        for (int frames = static_cast<int>(seconds / kFrame); frames > 0; --frames)
            world.Step(kFrame);
    }
    // Lists the whole pool, switched-off icons included. This relies on the spawner having no
    // other children.
    std::vector<engine::GameObject*> Icons() const {
        std::vector<engine::GameObject*> icons;
        for (engine::Transform* child : spawner->transform().Children())
            icons.push_back(&child->gameObject());
        return icons;
    }
    int ActiveIcons() const {
        int active = 0;
        for (engine::GameObject* icon : Icons())
            active += icon->ActiveSelf() ? 1 : 0;
        return active;
    }
    // The whole show: 0.5 s of pause, the flights and 2.5 s more, with some frames to spare.
    void RunToTheEnd() { Run(3.5f); }

    static constexpr engine::Vec2 kTarget{500, 900};

    testrig::Rig rig{{.preferences = true}};
    engine::PreferenceStore& store = rig.Preferences();
    engine::World& world = rig.World();
    std::shared_ptr<EconomyElement> coin;
    engine::Transform* canvas = nullptr;
    engine::RectTransform* target = nullptr;
    EconomyElementRewardSpawner* spawner = nullptr;
    // Adds up over all requests of a test and is not reset between them.
    int arrived = 0;
    std::vector<float> doneAt;
};

TEST_F(FlyIn, NoIconsStillEndsWithTheFinalCallbackAfterTheFixedPauses) {
    Request(std::nullopt); // coinCount stays 0
    // Stops 190 frames in, at 2.96875 s. The end is due at 3.03125 s, so the callback must not
    // have come yet.
    Run(2.98f);
    EXPECT_TRUE(doneAt.empty());
    RunToTheEnd();
    ASSERT_EQ(doneAt.size(), 1u);
    // 0.5 s of pause, then goingTargetDuration + additionalTimeAfterCoinsFinish, plus the two
    // frames of preparing and scattering.
    EXPECT_NEAR(doneAt[0], 0.5f + 0.5f + 2.0f + 2 * kFrame, 0.5f * kFrame);
    EXPECT_TRUE(Icons().empty());
    EXPECT_EQ(arrived, 0);
}

// The pool grows to the largest count asked for and no further. Ten, ten and fifteen arrivals make
// 35, and the last request, which carries no count, repeats fifteen and brings them to 50.
TEST_F(FlyIn, ThePoolServesTenIconsAgainAndFifteenMakeOnlyFiveMore) {
    Request(10);
    RunToTheEnd();
    EXPECT_EQ(arrived, 10);
    EXPECT_EQ(Icons().size(), 10u);
    EXPECT_EQ(spawner->rewards.size(), 10u);
    // Icons that have landed are switched off but stay in the pool, ready for the next request.
    EXPECT_EQ(ActiveIcons(), 0);

    Request(10);
    RunToTheEnd();
    EXPECT_EQ(Icons().size(), 10u);

    Request(15);
    RunToTheEnd();
    EXPECT_EQ(Icons().size(), 15u);
    EXPECT_EQ(spawner->rewards.size(), 15u);
    EXPECT_EQ(arrived, 35);
    // The count of the last request stays for one that carries none.
    EXPECT_EQ(spawner->coinCount, 15);
    Request(std::nullopt);
    RunToTheEnd();
    EXPECT_EQ(arrived, 50);
    EXPECT_EQ(doneAt.size(), 4u);
}

TEST_F(FlyIn, IconsAreDressedByTheStatOfTheirElement) {
    Request(3);
    // One frame is enough to prepare the icons and too early for the scatter, so their dress can
    // be checked while they are still off.
    world.Step(kFrame);
    for (engine::GameObject* icon : Icons()) {
        EXPECT_FALSE(icon->ActiveSelf()); // switched on only by the scatter
        EXPECT_EQ(icon->transform().LocalScale(), engine::Vec3(2, 2, 1));
        EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, "coin");
    }
}

TEST_F(FlyIn, IconsStartAtTheSpawnerScatterInTheAreaAndStandUpright) {
    // With all four limits at 0.5 the scatter area shrinks to the middle of the screen, (270,
    // 480), and the random spread drops out.
    spawner->scatterMinMaxXY = {0.5f, 0.5f, 0.5f, 0.5f};
    Request(4);
    int frame = 0;
    // Once an icon is active the second condition is no longer evaluated, so frame equals the
    // number of steps made. The limit of 10 ends the loop if no icon appears, and frame is then
    // 11, which fails the check below.
    while (ActiveIcons() == 0 && frame++ < 10)
        world.Step(kFrame);
    EXPECT_EQ(frame, 2); // prepared in the request's frame, switched on two frames later
    for (engine::GameObject* icon : Icons()) {
        engine::Vec3 at = ScreenPointOf(icon->transform());
        EXPECT_NEAR(at.x, 135.0f, 1e-3f);
        EXPECT_NEAR(at.y, 240.0f, 1e-3f);
    }
    Run(0.3f); // the scatter takes 0.2 s and lies inside the 0.5 s pause
    for (engine::GameObject* icon : Icons()) {
        engine::Vec3 at = ScreenPointOf(icon->transform());
        EXPECT_NEAR(at.x, 270.0f, 1e-3f);
        EXPECT_NEAR(at.y, 480.0f, 1e-3f);
        EXPECT_NEAR(icon->transform().Position().x, 270.0f, 1e-3f); // the transform goes along
        EXPECT_LT(engine::math::Angle(icon->transform().Rotation(), engine::math::Identity), 1e-2f);
    }
}

TEST_F(FlyIn, EveryIconLandsWhereTheTargetWasWhenTheFlightsBegan) {
    std::vector<std::int64_t> arrivalFrames;
    EconomyElementRewardEventChannel::RequestReward(
        coin.get(), &target->transform(), 5, [&] { arrivalFrames.push_back(engine::Time::FrameCount()); },
        {});
    // Runs 38 frames, about 0.594 s. The flights begin after two frames and the 0.5 s pause, at
    // about 0.531 s, so the target moves after its place has been read.
    Run(0.6f); // the flights have begun
    target->anchoredPosition = {20, 20};
    RunToTheEnd();
    ASSERT_EQ(arrivalFrames.size(), 5u);
    // The flights last equally long and start one frame apart, so the arrivals are one frame apart
    // as well.
    for (std::size_t i = 1; i < arrivalFrames.size(); ++i)
        EXPECT_EQ(arrivalFrames[i], arrivalFrames[i - 1] + 1); // one flight starts per frame
    for (engine::GameObject* icon : Icons()) {
        engine::Vec3 at = ScreenPointOf(icon->transform());
        EXPECT_NEAR(at.x, kTarget.x, 1e-3f);
        EXPECT_NEAR(at.y, kTarget.y, 1e-3f);
    }
}

TEST_F(FlyIn, AnElementWithoutAStatIsAnErrorBeforeAnyIconOrCallback) {
    EconomyElement gems;
    gems.elementName = "Gems";
    // A count of 0 is tried too: with a stat it would still end in the final callback, but without
    // one there is none.
    for (int count : {0, 3}) {
        engine::Log::SetConsoleEnabled(false);
        engine::LogCapture capture;
        Request(count, &gems);
        // The run lies inside the capture, so an error logged in a later frame is caught too. The
        // element is passed as a plain pointer and has to outlive this run.
        RunToTheEnd();
        engine::Log::SetConsoleEnabled(true);
        EXPECT_TRUE(capture.Contains("no reward stat for element 'Gems'")) << count;
        EXPECT_TRUE(Icons().empty()) << count;
        EXPECT_EQ(arrived, 0) << count;
        EXPECT_TRUE(doneAt.empty()) << count;
    }
}

TEST_F(FlyIn, SwitchingTheSpawnerOffStopsTheShowWithoutCallbacks) {
    Request(3);
    // Runs 44 frames, 0.6875 s: the flights have begun and none has landed yet.
    Run(0.7f);
    spawner->gameObject().SetActive(false);
    // Switching on again must not resume the stopped show. The full run that follows gives any
    // leftover callback time to come.
    spawner->gameObject().SetActive(true);
    RunToTheEnd();
    EXPECT_EQ(arrived, 0); // the flights were under way
    EXPECT_TRUE(doneAt.empty());
}

class Trigger : public FlyIn {
protected:
    void SetUp() override {
        // Has to come first, since it creates the coin and the target used below.
        FlyIn::SetUp();
        // The holder is what applies amount change requests for the coin.
        engine::GameObject& holderObject = world.CreateGameObject("holder");
        holderObject.SetActive(false);
        holderObject.AddComponent<EconomyElementHolder>().element = coin;
        holderObject.SetActive(true);

        engine::GameObject& triggerObject = world.CreateGameObject("trigger");
        // This object is active from the start, so the trigger wakes before its element and target
        // are set. It must not need them before the first request.
        trigger = &triggerObject.AddComponent<FixedTrigger>();
        trigger->targetEconomyElement = coin;
        trigger->targetTransform = &target->transform();
    }
    FixedTrigger* trigger = nullptr;
};

TEST_F(Trigger, EachArrivalAddsTheSingleAmountThenCallsTheCallersCallback) {
    std::vector<int> balances;
    // The balance is read inside the caller's callback. A first value of 25 instead of 0 proves
    // that the amount was added before the call. The 0 pushed to doneAt is just a mark to count.
    EconomyElementRewardEventChannel::TriggerRequest(
        coin.get(), [&] { balances.push_back(coin->ElementAmount()); }, [this] { doneAt.push_back(0); });
    RunToTheEnd();
    EXPECT_EQ(balances, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(store.GetInt("EconomyElement_Coin", -1), 100);
    EXPECT_EQ(spawner->coinCount, 4); // the trigger's count travels with the request
    EXPECT_EQ(doneAt.size(), 1u);
}

// The trigger compares the asset itself, unlike the shower, which goes by name. An equal name is
// therefore not enough to start the show.
TEST_F(Trigger, ARequestForAnotherElementIsIgnored) {
    EconomyElement gems;
    gems.elementName = "Coin"; // same name, other asset
    EconomyElementRewardEventChannel::TriggerRequest(&gems, {}, {});
    RunToTheEnd();
    EXPECT_TRUE(Icons().empty());
    EXPECT_EQ(coin->ElementAmount(), 0);
}

} // namespace
} // namespace TolvaneFramework::Economy::Runtime::UI
