#include "game/cars/AIInputProvider.h"

#include "CarsFixture.h"
#include "engine/core/Random.h"
#include "game/arena/PlayGroundGenerator.h"

#include <vector>

namespace carstest {
namespace {

// A computer car standing at (20, 0, 20) in a 40 x 40 arena; it does not drive, so a wall ahead stays ahead.
class AISteering : public CarsFixture {
protected:
    AISteering() { PlayGroundGenerator::PlayGroundBounds = {40, 40}; }

    AIInputProvider& Car(Vec3 position = {20, 0, 20}, float yaw = 0.0f) {
        GameObject& car = world.CreateGameObject("ai");
        car.transform().SetPositionAndRotation(position, math::Euler(0, yaw, 0));
        ai = &car.AddComponent<AIInputProvider>();
        ai->wallMask = 1 << kWallLayer;
        return *ai;
    }
    // Blocks the probe that leaves at `angle` degrees from the car's heading (0: straight ahead),
    // three units out; neighbouring probes, 10 degrees apart, pass it by.
    GameObject& BlockProbe(float angle, int layer = kWallLayer) {
        const Vec3 forward = ai->transform().Forward();
        return Block(ai->RayStartPosition() + math::RotateAboutY(forward, angle) * 3.0f, layer);
    }
    void BlockProbes(const std::vector<float>& angles) {
        for (float angle : angles)
            BlockProbe(angle);
    }
    // Starts the match and waits for the first straight-ahead probe (5 frames after WallChecker starts).
    void StartMatch() {
        Request(GameplayStates::InGame);
        Step(8);
    }

    AIInputProvider* ai = nullptr;
};

TEST_F(AISteering, BeforeTheMatchTheDemandPointsAtTheOrigin) {
    Car({10, 0, 10});
    Step(3);
    EXPECT_EQ(ai->activeTarget, Vec3(0.0f));
    EXPECT_NEAR(ai->InputValue(), -135.0f, 1e-3f);
}

TEST_F(AISteering, DestinationsLieAcrossTheArenaAndANewOneComesOnArrival) {
    Random::Default().Seed(3);
    Car({5, 0, 5});
    StartMatch();
    const Vec3 first = ai->activeTarget;
    EXPECT_GE(first.x, 20.0f);
    EXPECT_LE(first.x, 38.0f);
    EXPECT_GE(first.z, 20.0f);
    EXPECT_LE(first.z, 38.0f);
    // Just outside the arrival distance nothing changes; within it (squared distance 2) a new one comes.
    ai->transform().SetPosition(first + Vec3(1.0f, 0.0f, 1.01f));
    Step();
    EXPECT_EQ(ai->activeTarget, first);
    ai->transform().SetPosition(first + Vec3(1.0f, 0.0f, 1.0f));
    Step();
    const Vec3 second = ai->activeTarget;
    EXPECT_NE(second, first);
    EXPECT_GE(second.x, 2.0f);
    EXPECT_LE(second.x, 20.0f);
    EXPECT_GE(second.z, 2.0f);
    EXPECT_LE(second.z, 20.0f);
    // The demand follows the destination: the signed angle from the heading to it.
    const Vec3 to = math::normalise(second - ai->transform().Position());
    EXPECT_NEAR(ai->InputValue(), math::signedAngle(ai->transform().Forward(), to), 1e-3f);
}

struct FanCase {
    const char* name;
    float yaw;
    std::vector<float> blocked; // probe angles from the heading
    float demand;
};

class Fan : public AISteering, public ::testing::WithParamInterface<FanCase> {};

TEST_P(Fan, WallAheadTurnsTowardTheNearestFreeProbeClockwiseFirst) {
    const FanCase& c = GetParam();
    Car({20, 0, 20}, c.yaw);
    BlockProbes(c.blocked);
    StartMatch();
    // Every frame while the wall stays ahead the fan is probed again and gives the same demand.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(ai->HasWallFront());
        EXPECT_NEAR(ai->InputValue(), c.demand, 1e-3f);
        Step();
    }
}

std::vector<float> AllFanProbes() {
    std::vector<float> angles{0};
    for (float a = 10; a <= 90; a += 10) {
        angles.push_back(a);
        angles.push_back(-a);
    }
    return angles;
}

INSTANTIATE_TEST_SUITE_P(
    AISteering, Fan,
    ::testing::Values(FanCase{"TenClockwiseFree", 0, {0}, 10},
                      FanCase{"TwentyAnticlockwiseFree", 0, {0, 10, -10, 20}, -20},
                      FanCase{"OnlyNinetyAnticlockwiseFree", 0,
                              [] {
                                  std::vector<float> a = AllFanProbes();
                                  a.pop_back();
                                  return a;
                              }(),
                              -90},
                      FanCase{"AllBlockedHeadingMinusXFallsBackToPlusZ", 270, AllFanProbes(), 90},
                      FanCase{"AllBlockedHeadingPlusXFallsBackToPlusZ", 90, AllFanProbes(), -90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AISteering, OnlyTheWallLayersStopAProbe) {
    Car();
    BlockProbe(0, 0);
    StartMatch();
    EXPECT_FALSE(ai->HasWallFront());
}

TEST_F(AISteering, ClearingTheWayPicksANewDestinationAndSlowsProbingToEveryFifthFrame) {
    Random::Default().Seed(11);
    Car();
    GameObject* wall = &BlockProbe(0);
    StartMatch();
    ASSERT_TRUE(ai->HasWallFront());
    const Vec3 before = ai->activeTarget;
    world.Destroy(*wall);
    Step(2); // gone at the end of the first frame, missed by the probe of the second
    EXPECT_FALSE(ai->HasWallFront());
    const Vec3 after = ai->activeTarget;
    EXPECT_NE(after, before);

    // A wall that comes back is seen by the probe five frames after the last one, not sooner.
    BlockProbe(0);
    Step();
    // Meanwhile the demand turns toward the new destination.
    const Vec3 to = math::normalise(after - ai->transform().Position());
    EXPECT_NEAR(ai->InputValue(), math::signedAngle(ai->transform().Forward(), to), 1e-3f);
    Step(3);
    EXPECT_FALSE(ai->HasWallFront());
    Step();
    EXPECT_TRUE(ai->HasWallFront());
}

TEST_F(AISteering, AtHighFrameRatesTheDemandEasesTowardItsTarget) {
    Car({10, 0, 10}); // target -135: the origin behind on the left
    world.Step(1.0f / 120);
    EXPECT_NEAR(ai->InputValue(), -101.25f, 1e-3f);
    world.Step(1.0f / 120);
    EXPECT_NEAR(ai->InputValue(), -126.5625f, 1e-3f);
}

TEST_F(AISteering, ProbesStartOneUnitAheadAndATenthBelowAlongTheCarsAxes) {
    Car({4, 0, 6}, 90);
    // Rolled onto its side, the car's own up is not the world's.
    ai->transform().SetRotation(math::Euler(0, 90, 90));
    const Transform& t = ai->transform();
    EXPECT_NEAR(glm::distance(ai->RayStartPosition(), t.Position() + t.Forward() - t.Up() * 0.1f), 0.0f,
                1e-5f);
    ai->transform().SetRotation(math::Euler(0, 90, 0));
    EXPECT_NEAR(glm::distance(ai->RayStartPosition(), Vec3(5, -0.1f, 6)), 0.0f, 1e-5f);
}

} // namespace
} // namespace carstest
