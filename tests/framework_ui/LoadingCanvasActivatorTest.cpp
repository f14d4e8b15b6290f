// The loading curtain: its state table, the radius it animates over the loading duration, and
// what it announces when an animation ends or is cut short.
#include "framework/ui/loading/LoadingCanvasActivator.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/scenes/LoadingCanvasRequestEventChannel.h"
#include "framework/core/scenes/SceneLoader.h"

#include <gmock/gmock.h>

namespace TolvaneFramework::UI::Runtime::Loading {
namespace {

using Core::SceneManagement::LoadingCanvasRequestEventChannel;
using Core::SceneManagement::SceneLoader;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Status = LoadingCanvasActivator::Status;

// 1/8 s frames over a 0.5 s duration: a quarter of the way per frame, exactly.
constexpr float kFrame = 0.125f;
// The radius runs opposite to the curtain's visibility: at 0 it is closed and covers the screen
// (Visible), at 10 it is open (UnVisible).
constexpr float kMin = 0.0f;
constexpr float kMax = 10.0f;

// Keeps the announced values in order, so a test can tell an animation that was cut short from one
// that ended, and can see that nothing was announced too early.
struct SetActiveHeard {
    std::vector<bool> values;
    void LoadingCanvasRequestEventChannelOnOnSetActive(bool isActive) { values.push_back(isActive); }
};

class LoadingCanvasActivatorTest : public ::testing::Test {
protected:
    // Builds a closed curtain. The duration is set to 0.5 s here because it is a static of
    // SceneLoader that other tests also change.
    void SetUp() override {
        SceneLoader::LoadingDuration = 0.5f;
        LoadingCanvasRequestEventChannel::OnSetActive.Subscribe(
            &heard, &SetActiveHeard::LoadingCanvasRequestEventChannelOnOnSetActive);
        world.CreateScene("Persistent");
        asset = std::make_shared<engine::Material>();
        asset->SetFloat(LoadingCanvasActivator::kRadiusProperty, kMin); // starts closed
        // The fields are filled in between BeginBuild and EndBuild, so the component has its
        // range, image and material by the time EndBuild returns, when the tests expect the
        // material copy to exist.
        world.BeginBuild();
        engine::GameObject& object = world.CreateGameObject("Curtain");
        image = &object.AddComponent<engine::Image>();
        image->material = asset;
        curtain = &object.AddComponent<LoadingCanvasActivator>();
        curtain->min = kMin;
        curtain->max = kMax;
        curtain->background = image;
        curtain->m = asset;
        world.EndBuild({&object});
    }

    // Reads the curtain's own material copy. The shared asset keeps its starting radius and would
    // show no movement.
    float Radius() const {
        return curtain->CurtainMaterial()->GetFloat(LoadingCanvasActivator::kRadiusProperty);
    }
    bool ObjectOn() const { return curtain->gameObject().ActiveSelf(); }
    // Steps frame by frame, recording the radius after each.
    std::vector<float> RadiiOver(int frames) {
        std::vector<float> radii;
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
            radii.push_back(Radius());
        }
        return radii;
    }
    // Brings the curtain to fully open: four frames of 0.125 s make up the 0.5 s duration. The
    // false announced at the end is cleared, so tests that call this see just their own
    // announcements.
    void Open() {
        LoadingCanvasRequestEventChannel::InvokeRequest(false);
        world.Step(kFrame);
        world.Step(kFrame);
        world.Step(kFrame);
        world.Step(kFrame);
        ASSERT_EQ(curtain->LoadingStatus(), Status::UnVisible);
        heard.values.clear();
    }

    engine::World world;
    SetActiveHeard heard;
    std::shared_ptr<engine::Material> asset;
    engine::Image* image = nullptr;
    LoadingCanvasActivator* curtain = nullptr;
};

TEST_F(LoadingCanvasActivatorTest, CreationGivesTheBackgroundAPrivateCopyOfTheMaterial) {
    ASSERT_NE(curtain->CurtainMaterial(), nullptr);
    EXPECT_NE(curtain->CurtainMaterial(), asset);
    EXPECT_EQ(image->material, curtain->CurtainMaterial());
    EXPECT_EQ(curtain->LoadingStatus(), Status::Visible);
    Open();
    // After a full opening the asset still holds the closed radius, because the animation writes
    // to the copy. Writing to the asset would leave it open for whatever else uses it.
    EXPECT_FLOAT_EQ(asset->GetFloat(LoadingCanvasActivator::kRadiusProperty), kMin);
}

TEST_F(LoadingCanvasActivatorTest, CloseWhileClosedIsIgnored) {
    LoadingCanvasRequestEventChannel::InvokeRequest(true);
    EXPECT_EQ(curtain->LoadingStatus(), Status::Visible);
    // An ignored request starts no routine at all, rather than one that animates from 0 to 0 and
    // then announces its end.
    EXPECT_EQ(world.RoutineCount(), 0u);
    EXPECT_THAT(RadiiOver(2), ElementsAre(kMin, kMin));
    EXPECT_THAT(heard.values, IsEmpty());
}

TEST_F(LoadingCanvasActivatorTest, OpenAnimatesToMaxOverTheLoadingDurationThenSwitchesTheObjectOff) {
    LoadingCanvasRequestEventChannel::InvokeRequest(false);
    EXPECT_EQ(curtain->LoadingStatus(), Status::InLerpUnVisible);
    EXPECT_FLOAT_EQ(Radius(), kMin); // the first frame leaves the radius where it was
    // Each frame covers 0.125 / 0.5 = 1/4 of the range from 0 to 10, which is 2.5. These values
    // are exact in binary, so ElementsAre can compare them without a tolerance.
    EXPECT_THAT(RadiiOver(3), ElementsAre(2.5f, 5.0f, 7.5f));
    EXPECT_TRUE(ObjectOn());
    // Nothing is announced while the radius is still moving; the fourth frame reaches 10,
    // announces false and switches the object off.
    EXPECT_THAT(heard.values, IsEmpty());
    EXPECT_THAT(RadiiOver(1), ElementsAre(kMax));
    EXPECT_EQ(curtain->LoadingStatus(), Status::UnVisible);
    EXPECT_THAT(heard.values, ElementsAre(false));
    EXPECT_FALSE(ObjectOn());

    // The object is already switched off here and yet the request must be harmless: status stays
    // UnVisible and the object is not switched on again.
    LoadingCanvasRequestEventChannel::InvokeRequest(false); // open while open
    EXPECT_EQ(curtain->LoadingStatus(), Status::UnVisible);
    EXPECT_FALSE(ObjectOn());
}

TEST_F(LoadingCanvasActivatorTest,
       CloseWhileOpeningAnnouncesFalseAndGoesBackFromTheRadiusReachedOverAFullDuration) {
    LoadingCanvasRequestEventChannel::InvokeRequest(false);
    RadiiOver(2); // radius 5
    LoadingCanvasRequestEventChannel::InvokeRequest(true);
    EXPECT_EQ(curtain->LoadingStatus(), Status::InLerpVisible);
    // The announcement comes from the request itself, before any further frame: cutting the
    // opening short reports false at once.
    EXPECT_THAT(heard.values, ElementsAre(false));
    // The way back starts at 5 and takes the full 0.5 s, not the half already used: 5 / 4 = 1.25
    // per frame.
    EXPECT_THAT(RadiiOver(4), ElementsAre(3.75f, 2.5f, 1.25f, kMin));
    EXPECT_EQ(curtain->LoadingStatus(), Status::Visible);
    // The first false came from the opening cut short, the second from the closing that ran to its
    // end.
    EXPECT_THAT(heard.values, ElementsAre(false, false));
    EXPECT_TRUE(ObjectOn());
}

TEST_F(LoadingCanvasActivatorTest, OpenWhileClosingAnnouncesTrueAndGoesBackToMax) {
    Open();
    LoadingCanvasRequestEventChannel::InvokeRequest(true);
    // The finished opening switched the object off, so a close request has to switch it on at
    // once, before the first animated frame.
    EXPECT_TRUE(ObjectOn());
    RadiiOver(2); // radius 5
    LoadingCanvasRequestEventChannel::InvokeRequest(false);
    EXPECT_EQ(curtain->LoadingStatus(), Status::InLerpUnVisible);
    // A closing cut short announces true, whereas one that runs to its end announces false. A
    // listener therefore can't read the value as the direction of the movement.
    EXPECT_THAT(heard.values, ElementsAre(true));
    // From 5 to 10 over four frames is 1.25 per frame, again a full duration from the radius
    // reached.
    EXPECT_THAT(RadiiOver(4), ElementsAre(6.25f, 7.5f, 8.75f, kMax));
    EXPECT_EQ(curtain->LoadingStatus(), Status::UnVisible);
    EXPECT_THAT(heard.values, ElementsAre(true, false));
    EXPECT_FALSE(ObjectOn());
}

TEST_F(LoadingCanvasActivatorTest, TwoCloseRequestsWhileOpenStartOneAnimation) {
    Open();
    LoadingCanvasRequestEventChannel::InvokeRequest(true);
    RadiiOver(1);
    LoadingCanvasRequestEventChannel::InvokeRequest(true);
    // The second request arrives at radius 7.5 while the curtain is closing. It neither adds a
    // routine nor restarts the running one, so the next radii carry on at 5, 2.5 and 0.
    EXPECT_EQ(world.RoutineCount(), 1u);
    EXPECT_THAT(RadiiOver(3), ElementsAre(5.0f, 2.5f, kMin));
    EXPECT_EQ(curtain->LoadingStatus(), Status::Visible);
    EXPECT_THAT(heard.values, ElementsAre(false));
}

// Runs the curtain fixture once per duration. SetUp has already stored 0.5 s, so the test body
// overwrites it before the first request.
class NoDuration : public LoadingCanvasActivatorTest, public ::testing::WithParamInterface<float> {};

// A zero duration ends on the frame after the request; a negative one would never end, so it counts
// as zero, with one warning however often the curtain moves.
TEST_P(NoDuration, EndsOnTheFrameAfterTheRequest) {
    engine::LogCapture log;
    SceneLoader::LoadingDuration = GetParam();
    // The curtain starts closed, so open, close, open makes each request a real change; starting
    // with close would be ignored.
    for (bool close : {false, true, false}) {
        LoadingCanvasRequestEventChannel::InvokeRequest(close);
        // The request alone doesn't move the radius, even with no duration: a close still shows 10
        // here and reaches 0 in the step below.
        EXPECT_FLOAT_EQ(Radius(), close ? kMax : kMin);
        EXPECT_THAT(RadiiOver(1), ElementsAre(close ? kMin : kMax));
        EXPECT_EQ(curtain->LoadingStatus(), close ? Status::Visible : Status::UnVisible);
    }
    // All three movements run to their end, and an end announces false in either direction.
    EXPECT_THAT(heard.values, ElementsAre(false, false, false));
    // Three movements at -1 s give one warning in total, and a zero duration gives none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), GetParam() < 0.0f ? 1 : 0);
    if (GetParam() < 0.0f) {
        EXPECT_TRUE(
            log.Contains("LoadingCanvasActivator on 'Curtain': loading duration -1 s is negative; the "
                         "curtain moves at once",
                         engine::LogLevel::Warning));
    }
}

INSTANTIATE_TEST_SUITE_P(LoadingDurations, NoDuration, ::testing::Values(0.0f, -1.0f), [](const auto& info) {
    return std::string(info.param < 0.0f ? "Negative" : "Zero");
});

} // namespace
} // namespace TolvaneFramework::UI::Runtime::Loading
