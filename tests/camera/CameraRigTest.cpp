// The virtual-camera rig: which camera is live, following and aiming with damping, the view's
// orientation (world +z up on the screen) and blends between cameras.
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraDamping.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace engine;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A world with a camera brain and a target object to follow. The world owns both, and the pointers
// are only borrowed. Tests add virtual cameras, step the world, and read the result from the
// transform of the brain's object.
class CameraRig : public ::testing::Test {
protected:
    CameraRig() {
        Log::SetConsoleEnabled(false);
        world.CreateScene("game");
        brain = &world.CreateGameObject("Main Camera").AddComponent<CameraBrain>();
        // Without a blend time a change of camera is a cut, so one step is enough to see the new
        // view. The blend tests set their own time.
        brain->blendTime = 0.0f;
        target = &world.CreateGameObject("car").transform();
    }
    // The console switch is global, so it is put back for the tests that follow.
    ~CameraRig() override { Log::SetConsoleEnabled(true); }

    // Inside this fixture the name hides the engine's Camera component, which therefore has to be
    // written as engine::Camera.
    VirtualCamera& Camera(const char* name, int priority, Vec3 position = Vec3(0.0f)) {
        GameObject& object = world.CreateGameObject(name);
        object.transform().SetPosition(position);
        auto& camera = object.AddComponent<VirtualCamera>();
        camera.SetPriority(priority);
        return camera;
    }
    // A camera following and looking at the target without damping.
    VirtualCamera& Chase(Vec3 offset) {
        VirtualCamera& camera = Camera("chase", 10);
        camera.followOffset = offset;
        camera.followDamping = Vec3(0.0f);
        // Target and offset stay separate: the camera's place is the target's position plus
        // followOffset.
        camera.SetFollow(target);
        camera.SetLookAt(target);
        return camera;
    }
    void Step(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }
    Transform& View() const { return brain->transform(); }

    World world;
    CameraBrain* brain = nullptr;
    Transform* target = nullptr;
};

TEST_F(CameraRig, TheLiveCameraHasTheHighestPriorityAndATieGoesToTheOneEnabledLast) {
    VirtualCamera& low = Camera("low", 1, {1, 0, 0});
    VirtualCamera& high = Camera("high", 5, {2, 0, 0});
    VirtualCamera& alsoHigh = Camera("alsoHigh", 5, {3, 0, 0});
    // Both cameras of priority 5 beat low, and alsoHigh was enabled last, so the view moves to its
    // x of 3.
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &alsoHigh);
    EXPECT_FLOAT_EQ(View().Position().x, 3.0f);

    high.SetEnabled(false);
    // Switching off and on again renews its place in the order of enabling, without a change of
    // priority.
    high.SetEnabled(true); // enabled again: now the latest of the two
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &high);

    // A higher priority wins at once, however long ago the camera was enabled.
    low.SetPriority(6);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);

    low.gameObject().SetActive(false);
    world.Destroy(high.gameObject()); // still live in this frame, gone at its end
    // The first step can still show high, as it is only removed at the end of that frame. The
    // second has just alsoHigh left to choose.
    Step(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &alsoHigh);
    EXPECT_EQ(VirtualCamera::Live(world), &alsoHigh);
}

TEST_F(CameraRig, WithoutALiveCameraTheViewStaysWhereItIs) {
    // A place other than the origin, so a view that was reset would be noticed.
    View().SetPosition({4, 5, 6});
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(View().Position(), {4, 5, 6});
}

TEST_F(CameraRig, ACameraBehindSouthOfTheCarShowsWorldNorthAsScreenUpWhateverTheCarsHeading) {
    Chase({0, 10, -8});
    target->SetPosition({20, 0.25f, 2});
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        // Only the heading changes. The offset is added along the world axes and not turned with
        // the car, so the same place is expected for all four yaws: {20, 0.25, 2} + {0, 10, -8} =
        // {20, 10.25, -6}.
        target->SetEulerAngles({0, yaw, 0});
        Step();
        ExpectNear(View().Position(), {20, 10.25f, -6});
        ExpectNear(View().Forward(), math::normalise({0, -10, 8}));
        ExpectNear(View().Right(), {1, 0, 0});           // screen right is world +x
        EXPECT_GT(View().Up().z, 0.5f) << "yaw " << yaw; // screen up leans to world +z
        EXPECT_GT(View().Up().y, 0.0f);
    }
}

TEST_F(CameraRig, ACameraLookingStraightDownKeepsNorthAtTheTopOfTheScreen) {
    // Looking along -y leaves no usable up direction if world +y is the hint. Taking +z as up
    // keeps the view defined here, with north at the top.
    Chase({0, 30, 0});
    Step();
    ExpectNear(View().Forward(), {0, -1, 0});
    ExpectNear(View().Up(), {0, 0, 1});
    ExpectNear(View().Right(), {1, 0, 0});
}

// After the first update snaps to the target, a jump of the target by 10 is covered by the damped share
// of each frame: 99% after one damping time, at any frame rate.
struct DampCase {
    float damping;
    float dt;
    int frames;
    // The part of the jump covered after all the frames, from 0 to 1. The factor 4.6051702 in the
    // first case is ln 100: after one damping time exp(-ln 100) = 1% is left. One frame of 0.1 s
    // at damping 1 covers about 37%, and ten of them 99%.
    float expectedShare;
};

TEST_F(CameraRig, FollowDampingCoversTheSameShareOfAJumpInTheSameTimeAtAnyFrameRate) {
    const DampCase cases[] = {
        {1.0f, 0.1f, 1, 1.0f - std::exp(-4.6051702f * 0.1f)},
        {1.0f, 0.1f, 10, 0.99f},
        {1.0f, 0.02f, 50, 0.99f},
        {0.5f, 0.25f, 2, 0.99f},
        {0.0f, 0.1f, 1, 1.0f}, // no damping: straight there
    };
    for (const DampCase& c : cases) {
        // The distance from the start of the array is the case's index, so the priority rises from
        // 100 to 104 and the newest camera is the live one.
        VirtualCamera& camera = Camera("damped", 100 + static_cast<int>(&c - cases));
        camera.followOffset = {0, 0, 0};
        camera.followDamping = Vec3(c.damping);
        // Back to the origin before the camera's first update, which snaps there without damping
        // and gives the jump a known start.
        target->SetPosition({0, 0, 0});
        camera.SetFollow(target);
        Step(1, c.dt);
        ExpectNear(View().Position(), {0, 0, 0});
        // The three axes move by 10 with different signs, so a mix-up of axes or signs would show.
        target->SetPosition({10, -10, 10});
        Step(c.frames, c.dt);
        const float share = c.expectedShare * 10.0f;
        ExpectNear(View().Position(), {share, -share, share}, 1e-3f);
        camera.gameObject().SetActive(false);
    }
}

TEST_F(CameraRig, DampingPerAxisMovesOnlyTheDampedAxisSlowly) {
    VirtualCamera& camera = Camera("damped", 10);
    camera.followOffset = {0, 5, 0};
    camera.followDamping = {0, 1, 0};
    camera.SetFollow(target);
    Step();
    target->SetPosition({3, 4, 5});
    Step();
    const Vec3 p = View().Position();
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);
    // The y goal goes from 5 to 4 + 5 = 9. One frame of 0.1 s covers about 37% of those 4, so y is
    // near 6.48 while x and z are already at the target.
    EXPECT_NEAR(p.y, 5.0f + 4.0f * DampFraction(1.0f, 0.1f), 1e-4f);
}

TEST_F(CameraRig, ANewTargetIsTakenUpAtOnceAndTheSameRunGivesTheSamePath) {
    // One whole run with a camera of its own, adding place and direction to path after each frame.
    // Calling it twice shows that nothing carries over from the first run.
    auto run = [this](std::vector<Vec3>& path) {
        VirtualCamera& camera = Camera("damped", 10);
        camera.followOffset = {0, 4, -3};
        camera.followDamping = Vec3(0.7f);
        camera.lookAtDamping = 0.3f;
        target->SetPosition({1, 0, 1});
        camera.SetFollow(target);
        camera.SetLookAt(target);
        for (int i = 0; i < 20; ++i) {
            // Steady along x and speeding up along z, so the damped camera keeps lagging behind
            // and the path depends on every frame before.
            target->SetPosition(
                {1.0f + 0.3f * static_cast<float>(i), 0, 1.0f + 0.1f * static_cast<float>(i * i)});
            Step(1, 1.0f / 60.0f);
            path.push_back(View().Position());
            path.push_back(View().Forward());
        }
        Transform& other = world.CreateGameObject("other").transform();
        other.SetPosition({30, 0, 30});
        camera.SetFollow(&other);
        Step(1, 1.0f / 60.0f);
        // {30, 0, 30} + {0, 4, -3}, reached in one short frame in spite of the damping: a new
        // target starts afresh instead of being chased.
        ExpectNear(View().Position(), {30, 4, 27});
        // Retired so that the second run starts without it.
        camera.gameObject().SetActive(false);
    };
    std::vector<Vec3> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, without a tolerance, because the same inputs must repeat the same
    // arithmetic.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << i;
}

TEST_F(CameraRig, ABlendEasesFromTheOldViewToTheNewCameraOverTheBlendTime) {
    brain->blendTime = 1.0f;
    VirtualCamera& a = Camera("a", 2, {0, 0, 0});
    VirtualCamera& b = Camera("b", 1, {10, 0, 0});
    Step(); // the first live camera is cut to
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(View().Position(), {0, 0, 0});

    b.SetPriority(3);
    // The frame that sees the change already counts towards the blend, so this step alone takes it
    // to a quarter.
    Step(1, 0.25f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_TRUE(brain->IsBlending());
    // Smooth step is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, so x is 1.5625. At a
    // half it gives 0.5, hence the 5 below.
    ExpectNear(View().Position(), {10.0f * 0.15625f, 0, 0}); // smooth step at a quarter
    Step(1, 0.25f);
    ExpectNear(View().Position(), {5, 0, 0});
    // The four quarters add up to the blend time, so the blend has ended and the view is exactly
    // at b.
    Step(2, 0.25f);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(View().Position(), {10, 0, 0});

    brain->blendTime = 0.0f;
    a.SetPriority(4);
    Step(1, 0.25f);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(View().Position(), {0, 0, 0});
}

TEST_F(CameraRig, TheCamerasFieldOfViewIsItsOwnUntilAVirtualCameraAsksAndBlendsLikeThePlace) {
    auto& lens = brain->gameObject().AddComponent<engine::Camera>();
    lens.fieldOfView = 70.0f;
    brain->blendTime = 1.0f;
    VirtualCamera& plain = Camera("plain", 3);
    VirtualCamera& wide = Camera("wide", 2);
    wide.fieldOfView = 60.0f;
    VirtualCamera& narrow = Camera("narrow", 1);
    narrow.fieldOfView = 40.0f;
    Step();
    // The live camera has set no field of view, so the lens keeps the 70 it was given.
    EXPECT_FLOAT_EQ(lens.fieldOfView, 70.0f);
    wide.SetPriority(5);
    // Four quarters finish the blend, so the next one starts from a settled 60.
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(lens.fieldOfView, 60.0f);
    narrow.SetPriority(6);
    Step(2, 0.25f);
    // Halfway through, smooth step is 0.5: midway between 60 and 40.
    EXPECT_FLOAT_EQ(lens.fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(brain->FieldOfView(), 50.0f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(lens.fieldOfView, 40.0f);
    plain.SetPriority(7); // asks for none: the last one stays
    // Runs past the blend time, to show that the lens does not drift back to its first 70
    // afterwards either.
    Step(6, 0.25f);
    EXPECT_FLOAT_EQ(lens.fieldOfView, 40.0f);
}

} // namespace
