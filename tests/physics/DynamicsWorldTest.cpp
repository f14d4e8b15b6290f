// The dynamics world that leaves out Bullet's predictions for bodies without continuous collision must
// move every body exactly as Bullet's own world does, those with continuous collision too.
#include "engine/physics/internal/DynamicsWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace physicstest {
namespace {

// A floor, a thin wall, a box falling onto the floor and a fast ball thrown at the wall, in the world
// given; every body's place after each of 120 steps.
template <class World> std::vector<btTransform> Places(bool continuous) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));

    btBoxShape floorShape(btVector3(20, 0.5f, 20)), wallShape(btVector3(0.05f, 2, 4)),
        boxShape(btVector3(0.5f, 0.25f, 1));
    btSphereShape ballShape(0.1f);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](btCollisionShape& shape, float mass, const btVector3& at, const btVector3& speed) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setLinearVelocity(speed);
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    };
    add(floorShape, 0, btVector3(0, -0.5f, 0), btVector3(0, 0, 0));
    add(wallShape, 0, btVector3(3, 2, 0), btVector3(0, 0, 0));
    add(boxShape, 1, btVector3(0, 1.5f, 0), btVector3(0.5f, 0, 0.2f));
    btRigidBody* ball = add(ballShape, 0.2f, btVector3(-2, 1, 0), btVector3(90, 0, 0));
    if (continuous) {
        ball->setCcdMotionThreshold(0.05f);
        ball->setCcdSweptSphereRadius(0.05f);
    }

    std::vector<btTransform> places;
    for (int step = 0; step < 120; ++step) {
        world.stepSimulation(1.0f / 50.0f, 0, 1.0f / 50.0f);
        for (auto& body : bodies)
            places.push_back(body->getWorldTransform());
    }
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
    return places;
}

void ExpectSamePlaces(const std::vector<btTransform>& ours, const std::vector<btTransform>& bullets) {
    ASSERT_EQ(ours.size(), bullets.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(ours[i].getOrigin()[axis], bullets[i].getOrigin()[axis]) << "place " << i;
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(ours[i].getBasis()[axis][column], bullets[i].getBasis()[axis][column])
                    << "place " << i;
        }
    }
}

TEST(DynamicsWorld, MovesEveryBodyAsBulletsWorldDoes) {
    ExpectSamePlaces(Places<engine::detail::DynamicsWorld>(false), Places<btDiscreteDynamicsWorld>(false));
    // With continuous collision the fast ball stops at the wall, where it would pass through without.
    const std::vector<btTransform> swept = Places<engine::detail::DynamicsWorld>(true);
    ExpectSamePlaces(swept, Places<btDiscreteDynamicsWorld>(true));
    EXPECT_LT(swept[4 * 10 + 3].getOrigin().x(), 3.0f);
    EXPECT_GT(Places<btDiscreteDynamicsWorld>(false)[4 * 10 + 3].getOrigin().x(), 3.0f);
}

} // namespace
} // namespace physicstest
