// The wheels: spin with the car's speed per frame, yaw with its steering demand.
#include "game/dressing/CarWheelRotator.h"
#include "game/dressing/CarWheelTurner.h"
#include "tests/game_dressing/DressingFixture.h"

#include <cmath>

namespace dressingtest {
namespace {

// The wheel's turn about its local x axis, in degrees (-180, 180].
float Spin(const Transform& wheel) {
    // A turn by angle a about x has q.x = sin(a / 2) and q.w = cos(a / 2), so doubling the arc
    // tangent gives a back: for 6 degrees, 2 * atan2(0.0523, 0.9986) is 0.1047 rad.
    const Quat q = wheel.LocalRotation();
    return 2.0f * std::atan2(q.x, q.w) * math::Rad2Deg;
}

class CarWheelTest : public DressingFixture {
protected:
    CarWheelTurner& Turner(Vec2 minMax, GameObject* parent = nullptr) {
        GameObject& wheel = Part("wheel", parent);
        // Switched off while the range is set, so code that runs on activation sees minMax and not
        // the default.
        wheel.SetActive(false);
        auto& turner = wheel.AddComponent<CarWheelTurner>();
        turner.rotationMinMax = minMax;
        wheel.SetActive(true);
        return turner;
    }
    CarWheelRotator& Rotator(float speed) {
        GameObject& wheel = Part("tyre");
        wheel.SetActive(false);
        auto& rotator = wheel.AddComponent<CarWheelRotator>();
        rotator.rotationSpeed = speed;
        wheel.SetActive(true);
        return rotator;
    }
};

// The expected position in the yaw range is 0.5 + demand / 216, held to 0..1: a demand of 54 gives
// 0.75, and -200 would give -0.43 and is held at 0.
struct YawCase {
    float demand;
    float expectedV; // 0 full left, 0.5 straight, 1 full right
};

TEST_F(CarWheelTest, TheYawReachesFullLockAtATenthOfTheScreenWidthInDegreesOfDemand) {
    CarWheelTurner& turner = Turner({-30, 30});
    EXPECT_FLOAT_EQ(turner.screenWidth, 108.0f);
    // The demand of -0.001 checks the step over zero: it moves the yaw by about 0.0003 degrees,
    // inside the tolerance of 0.001.
    const YawCase cases[] = {{0, 0.5f}, {54, 0.75f}, {-54, 0.25f},  {108, 1},
                             {-200, 0}, {500, 1},    {-1e-3f, 0.5f}};
    for (const YawCase& c : cases) {
        steering->value = c.demand;
        Step();
        const float yaw = -30.0f + 60.0f * c.expectedV;
        // YawFor is asked directly and the transform is read after a Step, so both the formula and
        // its use on the wheel are checked.
        EXPECT_NEAR(turner.YawFor(c.demand), yaw, 1e-3f) << "demand " << c.demand;
        EXPECT_LT(math::Angle(turner.transform().LocalRotation(), math::Euler(0, yaw, 0)), 0.01f)
            << "demand " << c.demand;
    }
}

TEST_F(CarWheelTest, AStraightCourseGivesTheMidpointOfTheRange) {
    // A range not centred on 0, so the midpoint (10 + 50) / 2 = 30 cannot be mistaken for an
    // unturned wheel.
    CarWheelTurner& turner = Turner({10, 50});
    GameObject& skin = Part("skin");
    CarWheelTurner& deep = Turner({10, 50}, &world.CreateGameObject("axle", &skin.transform()));
    Step();
    EXPECT_NEAR(turner.transform().LocalEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_NEAR(deep.transform().LocalEulerAngles().y, 30.0f, 1e-3f); // found the car through two ancestors
    turner.screenWidth = 0.0f;                                        // no screen width: no demand counts
    steering->value = 90;
    // A plain division by the zero width would send the two signs to opposite ends of the range.
    EXPECT_FLOAT_EQ(turner.YawFor(90), 30.0f);
    EXPECT_FLOAT_EQ(turner.YawFor(-90), 30.0f);
}

TEST_F(CarWheelTest, AWheelSpinsDuringTheSpeedUpAndKeepsTheLastSpeedAfterAStop) {
    const Transform& tyre = Rotator(2.0f).transform();
    Step(3);
    EXPECT_FLOAT_EQ(Spin(tyre), 0.0f); // before InGame the car has no speed

    Request(GameplayStates::InGame);
    // Five frames land inside the speed-up, which the two assertions below confirm before the spin
    // is checked.
    Step(5);
    ASSERT_GT(movement->CurrentSpeed(), 0.0f);
    ASSERT_LT(movement->CurrentSpeed(), movement->speed);
    EXPECT_GT(Spin(tyre), 0.0f);
    EXPECT_EQ(car->transform().Position(), Vec3(0.0f)); // still standing

    Step(30);
    // Without this, the later check that Win stopped the movement could pass on one that had not
    // started.
    ASSERT_TRUE(movement->IsActive());
    Request(GameplayStates::Win);
    Step(3);
    ASSERT_FALSE(movement->IsActive());
    // The speed stays at full after the stop; each frame turns 2 x 3 degrees, whatever its length.
    for (float dt : {0.02f, 0.05f, 0.01f}) {
        // The difference goes through DeltaAngle because angles wrap: a wheel passing from 178 to
        // -176 has turned 6 degrees, not -354.
        const float before = Spin(tyre);
        Step(1, dt);
        EXPECT_NEAR(math::DeltaAngle(before, Spin(tyre)), 6.0f, 1e-3f) << "dt " << dt;
    }
}

TEST_F(CarWheelTest, WheelsOutsideACarWarnAndStandStill) {
    // Capturing starts before the components are added, so a warning given at that moment counts
    // too.
    LogCapture log;
    GameObject& loose = world.CreateGameObject("loose");
    loose.AddComponent<CarWheelRotator>();
    loose.AddComponent<CarWheelTurner>();
    Step(2);
    // Two warnings over two frames: one for each component, not one for each frame.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(loose.transform().LocalRotation(), math::Identity);
}

} // namespace
} // namespace dressingtest
