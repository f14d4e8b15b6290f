/*
 * Drives a car's movement component through a simulated world and checks when it moves, turns,
 * stops and dies. A test requests a gameplay state and then steps frames, because a request takes
 * effect only once the world has stepped. Deaths skip that route: the test invokes the death event
 * itself, with true for a ground death and false for a crash. Timings rest on a frame of 0.02 s,
 * so fifty steps are one second, and tests that need a moving car call Drive first.
 */
#include "game/cars/SimpleCarMovement.h"

#include "CarsFixture.h"
#include "game/common/CharacterDeathEventTrigger.h"

namespace carstest {
namespace {

class CarMovement : public CarsFixture {
protected:
    CarMovement() {
        GameObject& car = CarBody({20, 0, 10});
        steering = &car.AddComponent<FixedInput>();
        trigger = &car.AddComponent<CharacterDeathEventTrigger>();
        movement = &car.AddComponent<SimpleCarMovement>();
        body = car.GetComponent<Rigidbody>();
        Step();
    }

    Transform& Car() const { return movement->transform(); }
    // Requests InGame and steps until the speed-up has run its course.
    void Drive() {
        Request(GameplayStates::InGame);
        // The speed-up needs 26 frames, so the cap of 200 only ends the loop when the car never
        // switches on. A car that is already active takes no step here, which leaves the request
        // still to be announced.
        for (int i = 0; i < 200 && !movement->IsActive(); ++i)
            Step();
        ASSERT_TRUE(movement->IsActive());
    }

    FixedInput* steering = nullptr;
    CharacterDeathEventTrigger* trigger = nullptr;
    SimpleCarMovement* movement = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(CarMovement, SpeedUpHoldsTheCarWhileTheSpeedClimbsThenItDrivesAtFullSpeed) {
    const Vec3 start = Car().Position();
    Request(GameplayStates::InGame);
    Step(); // the state is announced and the speed-up takes its first step
    int frames = 1;
    float previous = 0.0f;
    // The expected speed is 3 * 0.02 / 0.5 = 0.12 at frame 1 and 3.0 at frame 25, where the car is
    // still held. The step after that ends the loop with frames at 26.
    while (!movement->IsActive()) {
        // Linear in frame time: one frame's worth of speed per frame.
        EXPECT_NEAR(movement->CurrentSpeed(), 3.0f * static_cast<float>(frames) * kFrame / 0.5f, 1e-4f);
        EXPECT_GT(movement->CurrentSpeed(), previous);
        previous = movement->CurrentSpeed();
        EXPECT_NEAR(glm::distance(Car().Position(), start), 0.0f, 1e-3f);
        Step();
        ++frames;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 26); // 25 frames of 0.02 s reach 0.5 s, the next one switches on
    EXPECT_FLOAT_EQ(movement->CurrentSpeed(), 3.0f);

    const Vec3 from = Car().Position();
    Step(50);
    EXPECT_NEAR(Car().Position().z - from.z, 3.0f, 0.02f);
    EXPECT_NEAR(Car().Position().x, from.x, 1e-3f);
}

// The yaw is given in 0 to 360 degrees and equals demand times rotationSpeed, so -30 * 2 = -60 is
// written as 300.
struct TurnCase {
    const char* name;
    float demand;
    float rotationSpeed;
    float yawAfterOneSecond;
};

class Turns : public CarMovement, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turns, YawRateIsDemandTimesRotationSpeed) {
    steering->value = GetParam().demand;
    movement->rotationSpeed = GetParam().rotationSpeed;
    Drive();
    // Read after Drive, so a turn made before the car was active does not count towards the
    // measured second.
    const float yaw0 = Car().EulerAngles().y;
    Step(50);
    // Both sides become signed shortest angles, so a yaw of 300 and a turn of -60 compare as equal
    // even when the heading wraps past 360.
    EXPECT_NEAR(math::DeltaAngle(yaw0, Car().EulerAngles().y),
                math::DeltaAngle(0.0f, GetParam().yawAfterOneSecond), 0.05f);
    EXPECT_EQ(movement->CurrentInput(), GetParam().demand);
}

INSTANTIATE_TEST_SUITE_P(CarMovement, Turns,
                         ::testing::Values(TurnCase{"Straight", 0, 90, 0}, TurnCase{"RightTurn", 45, 1, 45},
                                           TurnCase{"LeftTurn", -30, 2, 300},
                                           TurnCase{"FastRightTurn", 90, 2, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarMovement, EachStepMovesAlongTheHeadingFromBeforeItsTurn) {
    // 90 * 50 is 4500 degrees per second, and 0.02 s of that is a quarter turn.
    steering->value = 90;
    movement->rotationSpeed = 50; // 90 degrees per step
    Drive();
    // Every step moves one step's distance along the heading the car had at the start of that step.
    const Vec3 p0 = Car().Position();
    const Vec3 f0 = Car().Forward();
    Step();
    // One step covers 3 * 0.02 = 0.06 units. Turning before moving would end about 0.085 units
    // away from this point, far outside the tolerance.
    EXPECT_NEAR(glm::distance(Car().Position(), p0 + f0 * 3.0f * kFrame), 0.0f, 2e-3f);
    const Vec3 p1 = Car().Position();
    const Vec3 f1 = Car().Forward();
    // The headings must be at right angles, or the distance checks could not tell the old heading
    // from the new one.
    EXPECT_NEAR(glm::dot(f0, f1), 0.0f, 1e-3f);
    Step();
    EXPECT_NEAR(glm::distance(Car().Position(), p1 + f1 * 3.0f * kFrame), 0.0f, 2e-3f);
}

class StopsOnLeavingInGame : public CarMovement, public ::testing::WithParamInterface<GameplayStates> {};

TEST_P(StopsOnLeavingInGame, OneFrameAfterTheAnnouncementWithZeroVelocity) {
    Drive();
    Request(GetParam());
    Step(); // announced; the stop waits one frame
    EXPECT_TRUE(movement->IsActive());
    Step();
    EXPECT_FALSE(movement->IsActive());
    EXPECT_EQ(body->Velocity(), Vec3(0.0f));
    const Vec3 stoppedAt = Car().Position();
    Step(10);
    EXPECT_NEAR(glm::distance(Car().Position(), stoppedAt), 0.0f, 1e-3f);
    // Collider and size stay as they were, which sets a plain stop apart from a crash.
    EXPECT_TRUE(Car().gameObject().GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(Car().LocalScale(), Vec3(1.0f));
    // The speed value outlives the stop, so only IsActive tells whether the car is driving.
    EXPECT_FLOAT_EQ(movement->CurrentSpeed(), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(CarMovement, StopsOnLeavingInGame,
                         ::testing::Values(GameplayStates::WaitForWin, GameplayStates::Win,
                                           GameplayStates::WaitForLose, GameplayStates::Lose,
                                           GameplayStates::Loading, GameplayStates::Start));

TEST_F(CarMovement, CrashDropsTheColliderAtOnceHoldsTheCarStopsNextFrameAndShrinksFromTwoSeconds) {
    Drive();
    trigger->OnDeath.Invoke(false);
    // Checked before any step: the collider goes inside the event call itself, while the active
    // flag falls one step later.
    EXPECT_FALSE(Car().gameObject().GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(movement->IsActive());
    Step();
    EXPECT_FALSE(movement->IsActive());
    EXPECT_FLOAT_EQ(movement->CurrentSpeed(), 3.0f);
    // Held where it crashed: with its collider gone nothing else would keep it up.
    EXPECT_TRUE(body->IsKinematic());
    const Vec3 crashedAt = Car().Position();
    // The step taken above counts too: 1 + 98 = 99 frames of 0.02 s. The next two blocks reach
    // frames 108 and 118, one inside the shrink and one past its end.
    Step(98); // 1.98 s after the crash
    EXPECT_EQ(Car().Position(), crashedAt);
    EXPECT_EQ(Car().LocalScale(), Vec3(1.0f));
    Step(9); // 2.16 s: shrinking
    EXPECT_LT(Car().LocalScale().x, 1.0f);
    EXPECT_GT(Car().LocalScale().x, 0.0f);
    Step(10); // 2.36 s: gone
    EXPECT_EQ(Car().LocalScale(), Vec3(0.0f));
}

TEST_F(CarMovement, GroundDeathFreezesRotationOnlyCarriesOnAtItsSpeedAndKeepsSizeAndCollider) {
    Drive();
    // Starts with the Y rotation left free, so the later change to a full rotation freeze shows
    // up. The event call alone must not change it; the following step does.
    body->SetConstraints(kFreezeRotationX | kFreezeRotationZ);
    trigger->OnDeath.Invoke(true);
    EXPECT_EQ(body->Constraints(), kFreezeRotationX | kFreezeRotationZ);
    Step();
    EXPECT_FALSE(movement->IsActive());
    EXPECT_EQ(body->Constraints(), kFreezeRotation);
    // It carries on at the speed it drove, so it goes over the rim instead of resting on it.
    EXPECT_NEAR(body->Velocity().z, 3.0f, 1e-3f);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-3f);
    EXPECT_TRUE(Car().gameObject().GetComponent<BoxCollider>()->enabled());
    // Three seconds, longer than the 2.36 s after which a crashed car has shrunk to nothing.
    Step(150);
    EXPECT_EQ(Car().LocalScale(), Vec3(1.0f));
}

TEST_F(CarMovement, GroundDeathLeavesTheCarFreeToFall) {
    // The floor ends one unit ahead; the car drives off it and is then let go.
    world.Destroy(*floor);
    GameObject& ledge = world.CreateGameObject("ledge");
    // With a depth of 2 around z = 10 the ledge ends at z = 11, and its top lies at -0.5 + 0.5 =
    // 0.
    ledge.transform().SetPosition({20, -0.5f, 10});
    ledge.AddComponent<BoxCollider>().SetSize({4, 1, 2});
    Drive();
    // 30 * 0.02 s at speed 3 is 1.8 units, which takes the car from z = 10 to about 11.8, beyond
    // the edge.
    Step(30);
    ASSERT_GT(Car().Position().z, 11.5f);
    trigger->OnDeath.Invoke(true);
    // The release happens in the step after the event, so the height is read only once the car has
    // been let go.
    Step(2);
    const float y = Car().Position().y;
    Step(25);
    EXPECT_LT(Car().Position().y, y - 0.5f);
}

TEST_F(CarMovement, DeathWhileNotDrivingChangesNothing) {
    trigger->OnDeath.Invoke(false); // before the match
    Request(GameplayStates::InGame);
    Step(3);
    trigger->OnDeath.Invoke(false); // during the speed-up
    EXPECT_TRUE(Car().gameObject().GetComponent<BoxCollider>()->enabled());
    // Together with the three steps above this makes 33 frames, more than the 26 a speed-up needs,
    // so the ignored death has not cancelled it.
    Step(30);
    EXPECT_TRUE(movement->IsActive());
    Request(GameplayStates::Lose);
    // One step announces the state and the second stops the car, so the last death meets a car
    // that no longer drives.
    Step(2);
    trigger->OnDeath.Invoke(false); // after a stop
    Step(150);
    EXPECT_TRUE(Car().gameObject().GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(Car().LocalScale(), Vec3(1.0f));
}

TEST_F(CarMovement, InterruptedSpeedUpLeavesTheCarStanding) {
    Request(GameplayStates::InGame);
    Step(5);
    Request(GameplayStates::Lose);
    // Five steps bring the speed to about 0.6 of 3. Sixty more would have finished the speed-up
    // had it kept running, so the speed stays where the interruption left it.
    Step(60);
    EXPECT_FALSE(movement->IsActive());
    EXPECT_GT(movement->CurrentSpeed(), 0.0f);
    EXPECT_LT(movement->CurrentSpeed(), 3.0f);
}

TEST_F(CarMovement, WithoutSpeedUpTheCarSwitchesOnAtOnceKeepingItsSpeed) {
    // With no duration there is no ramp to raise the speed: the car becomes active within one step
    // but its speed stays 0, so it stands still.
    movement->speedUpDuration = 0.0f;
    const Vec3 start = Car().Position();
    Request(GameplayStates::InGame);
    Step();
    EXPECT_TRUE(movement->IsActive());
    EXPECT_EQ(movement->CurrentSpeed(), 0.0f);
    Step(20);
    EXPECT_NEAR(glm::distance(Car().Position(), start), 0.0f, 1e-3f);
}

TEST_F(CarMovement, SecondInGameRestartsTheSpeedUpWhileStillDriving) {
    Drive();
    Request(GameplayStates::InGame);
    Step();
    EXPECT_TRUE(movement->IsActive());
    // The repeated state is announced again although nothing changed, and the speed drops from 3
    // to the first ramp value of 0.12. The car stays active and rolls on at that low speed.
    EXPECT_NEAR(movement->CurrentSpeed(), 3.0f * kFrame / 0.5f, 1e-4f);
    const Vec3 from = Car().Position();
    Step();
    EXPECT_GT(Car().Position().z, from.z);
}

TEST_F(CarMovement, StateChangesWhileTheCarIsSwitchedOffAreIgnored) {
    Car().gameObject().SetActive(false);
    Request(GameplayStates::InGame);
    Step(2);
    Car().gameObject().SetActive(true);
    // Long enough for a whole speed-up. The announcement went out while the car was off and is not
    // made up for when it comes back.
    Step(60);
    EXPECT_FALSE(movement->IsActive());
    EXPECT_EQ(movement->CurrentSpeed(), 0.0f);
}

} // namespace
} // namespace carstest
