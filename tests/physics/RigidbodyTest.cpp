// Rigid bodies: gravity and constraints, kinematic moves, transforms in both
// directions, and bodies going with their objects and scenes.
#include "PhysicsFixture.h"

#include <algorithm>

namespace physicstest {
namespace {

using Bodies = PhysicsFixture;

TEST_F(Bodies, FrozenRotationWithFreePositionFallsUnderGravityAndStaysUpright) {
    // A tilted block under each body: a free one tips off it, a frozen one slides down upright.
    for (float x : {0.0f, 5.0f}) {
        GameObject& ramp = Make("ramp", {x, 0, 0});
        ramp.transform().SetEulerAngles({0, 0, 30});
        Box(ramp, {4, 0.2f, 4});
    }
    GameObject& frozen = Make("frozen", {0, 3, 0});
    Box(frozen, Vec3(0.5f));
    Rigidbody& body = Body(frozen, false, true);
    body.SetConstraints(kFreezePosition);
    body.SetConstraints(kFreezeRotation); // replaces the earlier constraints
    GameObject& free = Make("free", {5, 3, 0});
    Box(free, Vec3(0.5f));
    Body(free, false, true);

    Step(25); // half a second of free fall
    EXPECT_NEAR(frozen.transform().Position().y, 3.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(body.Velocity().y, -4.0f);
    float frozenTurn = 0.0f, freeTurn = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Step();
        frozenTurn = std::max(frozenTurn, math::Angle(frozen.transform().Rotation(), math::Identity));
        freeTurn = std::max(freeTurn, math::Angle(free.transform().Rotation(), math::Identity));
    }
    EXPECT_LT(frozen.transform().Position().y, 0.0f); // it went past the ramp
    EXPECT_LT(frozenTurn, 0.01f);
    EXPECT_GT(freeTurn, 20.0f);
}

// A long box spun about a tilted axis, with nothing touching it, turns its spin about as angular momentum
// asks (the gyroscopic torque): whether or not its rotation was frozen for a while before.
TEST_F(Bodies, ASpinningBodyTurnsItsSpinOnceItsRotationIsFreedAgain) {
    std::vector<Vec3> spins;
    for (bool frozenFirst : {false, true}) {
        GameObject& block = Make(frozenFirst ? "freed" : "free", {frozenFirst ? 10.0f : 0.0f, 5, 0});
        Box(block, {0.4f, 1.0f, 3.0f});
        Rigidbody& body = Body(block);
        if (frozenFirst) {
            body.SetConstraints(kFreezeRotation);
            Step(5);
            body.SetConstraints(kFreezeNone);
        }
        body.SetAngularVelocity({2, 3, 0});
        Step(50);
        spins.push_back(body.AngularVelocity());
    }
    for (const Vec3& spin : spins) // its axis has turned away from where it started
        EXPECT_LT(glm::dot(glm::normalize(spin), glm::normalize(Vec3(2, 3, 0))), 0.95f)
            << "spin " << spin.x << ", " << spin.y << ", " << spin.z;
    EXPECT_LT(glm::length(spins[0] - spins[1]), 1e-4f);
}

TEST_F(Bodies, KinematicMoveArrivesAfterTheStepAndPushesADynamicBody) {
    GameObject& pusher = Make("pusher");
    Box(pusher);
    Rigidbody& kinematic = Body(pusher, true);
    GameObject& crate = Make("crate", {0, 0, 1.5f});
    Box(crate);
    Body(crate);
    Record(crate);

    kinematic.MovePosition({0, 0, 0.2f});
    EXPECT_EQ(pusher.transform().Position().z, 0.0f);
    Step();
    EXPECT_NEAR(pusher.transform().Position().z, 0.2f, 1e-6f);
    EXPECT_NEAR(kinematic.Velocity().z, 10.0f, 0.01f); // 0.2 in one step of 0.02 s
    for (int i = 2; i <= 10; ++i) {
        kinematic.MovePosition({0, 0, 0.2f * static_cast<float>(i)});
        Step();
    }
    EXPECT_EQ(Count("crate collision pusher"), 1);
    EXPECT_GT(crate.transform().Position().z, 2.5f);
    Step();
    EXPECT_NEAR(kinematic.Velocity().z, 0.0f, 1e-4f); // no move asked: it stands
}

TEST_F(Bodies, ACarTurningOnTheFloorTouchesItOnce) {
    Box(Make("floor", {0, -0.5f, 0}), {40, 1, 40});
    GameObject& car = Make("car", {0, 0.2f, 0});
    Box(car, {0.5f, 0.4f, 0.8f});
    Rigidbody& body = Body(car, false, true);
    body.SetConstraints(kFreezeRotation);
    Record(car);
    for (int i = 0; i < 200; ++i) {
        float yaw = 1.7f * static_cast<float>(i);
        Quat turn = math::Euler(0, yaw, 0);
        body.MoveRotation(turn);
        body.MovePosition(car.transform().Position() + turn * Vec3(0, 0, 0.1f));
        Step();
    }
    EXPECT_EQ(log, (EventLog{"car collision floor"}));
    EXPECT_NEAR(car.transform().Position().y, 0.2f, 0.05f);
}

TEST_F(Bodies, MoveRotationTurnsTheBodyAndItsColliders) {
    GameObject& car = Make("car");
    Rigidbody& body = Body(car);
    GameObject& nose = world.CreateGameObject("nose", &car.transform());
    nose.transform().SetLocalPosition({0, 0, 2});
    Box(nose, Vec3(0.5f));
    body.MoveRotation(math::Euler(0, 90, 0));
    Step();
    EXPECT_NEAR(math::Angle(car.transform().Rotation(), math::Euler(0, 90, 0)), 0.0f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {-1, 0, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &nose);
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
}

TEST_F(Bodies, TransformSetByCodePlacesTheBodyWithoutSpeed) {
    GameObject& ball = Make("ball");
    ball.AddComponent<SphereCollider>();
    Rigidbody& body = Body(ball, false, true);
    Step(10);
    ball.transform().SetPosition({0, 10, 0});
    Step();
    EXPECT_NEAR(ball.transform().Position().y, 10.0f, 0.1f);
    EXPECT_LT(body.Velocity().y, -1.0f); // it keeps falling as it did
    body.SetVelocity({3, 0, 0});
    Step();
    EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-4f);
}

TEST_F(Bodies, CollidersWithoutTheirBodyStayBehindAsStatic) {
    GameObject& car = Make("car");
    Rigidbody& body = Body(car, false, true);
    Box(car);
    Step(10);
    float y = car.transform().Position().y;
    EXPECT_LT(y, 0.0f);
    world.Destroy(body);
    Step(); // the body goes at the end of this frame
    y = car.transform().Position().y;
    Step(10);
    EXPECT_FLOAT_EQ(car.transform().Position().y, y);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(physics.BodyCount(), 1);
}

TEST_F(Bodies, DestroyingObjectsAndUnloadingTheirSceneRemovesTheirBodies) {
    GameObject& car = Make("car");
    Body(car);
    Box(car);
    GameObject& wheel = world.CreateGameObject("wheel", &car.transform());
    wheel.AddComponent<SphereCollider>().SetIsTrigger(true);
    GameObject& wall = Make("wall", {0, 0, 5});
    Box(wall);
    Step();
    EXPECT_EQ(physics.BodyCount(), 3); // the car's compound, its trigger, the wall
    world.Destroy(car);
    Step();
    EXPECT_EQ(physics.BodyCount(), 1);

    Scene& other = world.CreateScene("other");
    for (int i = 0; i < 5; ++i)
        Box(world.CreateGameObjectIn(other, "block"));
    Step();
    EXPECT_EQ(physics.BodyCount(), 6);
    world.UnloadScene(other);
    Step();
    EXPECT_EQ(physics.BodyCount(), 1);
}

// The same pile of falling bodies, run from scratch.
std::vector<float> RunPile() {
    testrig::Rig rig{{.physics = true}};
    World& world = rig.World();
    world.CreateScene("s");
    world.CreateGameObject("floor").AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<Transform*> bodies;
    for (int i = 0; i < 8; ++i) {
        GameObject& box = world.CreateGameObject("box");
        box.transform().SetPosition(
            {0.3f * static_cast<float>(i % 3), 1.0f + static_cast<float>(i), 0.1f * i});
        box.transform().SetEulerAngles({10.0f * i, 20.0f * i, 0});
        box.AddComponent<BoxCollider>();
        box.AddComponent<Rigidbody>();
        bodies.push_back(&box.transform());
    }
    for (int i = 0; i < 200; ++i)
        world.Step(0.02f);
    std::vector<float> out;
    for (Transform* t : bodies) {
        Vec3 p = t->Position();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

TEST(BodyDeterminism, TheSameInputsGiveTheSameResultsBitForBit) {
    EXPECT_EQ(RunPile(), RunPile());
}

} // namespace
} // namespace physicstest
