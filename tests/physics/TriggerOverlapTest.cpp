// A sphere trigger against a solid of no rigid body is answered without Bullet's collision algorithm:
// the answer must be the one Bullet's own distance gives, and the world must report it as before.
#include "engine/physics/internal/HullShape.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/TriggerOverlaps.h"
#include "tests/physics/PhysicsFixture.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace physicstest {
namespace {

using engine::detail::HullShape;
using engine::detail::SphereOverlaps;

// The closest distance Bullet's convex pair test finds, margins taken off.
class Closest final : public btDiscreteCollisionDetectorInterface::Result {
public:
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (!found || depth < distance) distance = depth;
        found = true;
    }
    bool found = false;
    btScalar distance = 0;
};

btScalar BulletDistance(const btSphereShape& sphere, const btTransform& spherePose,
                        const btConvexShape& other, const btTransform& otherPose) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector gjk(&sphere, &other, &simplex, &penetration);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = spherePose;
    input.m_transformB = otherPose;
    Closest closest;
    gjk.getClosestPoints(input, closest, nullptr);
    return closest.found ? closest.distance : BT_LARGE_FLOAT;
}

// Spheres of random sizes all about the shape, under turned and moved placements of it: the answer
// agrees with Bullet's distance wherever that is clear of the boundary, and both sides of it are met.
void ExpectBulletsAnswers(const btConvexShape& shape, const char* what) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2.5f, 2.5f), size(0.05f, 1.5f), angle(-3.1f, 3.1f);
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 4000; ++i) {
        const btVector3 axis =
            btVector3(coordinate(random), coordinate(random), coordinate(random)) + btVector3(0, 0, 3);
        const btTransform otherPose(btQuaternion(axis.normalized(), angle(random)),
                                    btVector3(coordinate(random), coordinate(random), coordinate(random)));
        const btSphereShape sphere(size(random));
        const btTransform spherePose(
            btQuaternion(btVector3(0, 1, 0), angle(random)),
            otherPose.getOrigin() + btVector3(coordinate(random), coordinate(random), coordinate(random)));
        const btScalar distance = BulletDistance(sphere, spherePose, shape, otherPose);
        if (std::abs(distance) < 1e-3f) continue;
        const bool expected = distance <= 0;
        EXPECT_EQ(SphereOverlaps(sphere, spherePose, shape, otherPose), expected)
            << what << ", case " << i << ": Bullet's distance " << distance;
        (expected ? overlapping : apart) += 1;
    }
    EXPECT_GT(overlapping, 200) << what;
    EXPECT_GT(apart, 200) << what;
}

TEST(TriggerOverlaps, ASpheresOverlapIsBulletsForEveryShapeAnsweredHere) {
    btBoxShape box(btVector3(1.2f, 0.3f, 0.6f));
    ExpectBulletsAnswers(box, "box");

    btSphereShape sphere(0.8f);
    ExpectBulletsAnswers(sphere, "sphere");

    // A thin tall segment, turned about y and scaled unevenly, as a trail lays them; then a cloud with
    // no box about it.
    std::vector<btVector3> segment;
    for (float x : {-0.06f, 0.06f})
        for (float y : {0.0f, 1.8f})
            for (float z : {-0.125f, 0.125f})
                segment.emplace_back(x * 1.5f + 0.2f * z, y, z);
    HullShape hull;
    hull.setMargin(engine::detail::kHullMargin);
    hull.SetPoints(segment.data(), static_cast<int>(segment.size()));
    ExpectBulletsAnswers(hull, "segment hull");

    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::vector<btVector3> cloud;
    for (int i = 0; i < 20; ++i)
        cloud.emplace_back(coordinate(random), coordinate(random) * 0.5f, coordinate(random));
    HullShape blob;
    blob.setMargin(engine::detail::kHullMargin);
    blob.SetPoints(cloud.data(), static_cast<int>(cloud.size()));
    ExpectBulletsAnswers(blob, "point cloud");
}

// Moves its body by MovePosition every physics step, as a car does.
class Slider : public Behaviour {
public:
    Vec3 velocity{0.0f};
    void FixedUpdate() override {
        GetComponent<Rigidbody>()->MovePosition(transform().Position() + velocity * Time::FixedDeltaTime());
    }
};

using TriggerPasses = PhysicsFixture;

// A sphere trigger on a moving body passes a wall hull and a box that stand on their own: each enters in
// the step its sphere first reaches the solid and leaves in the step it is first clear, and the solids
// hear it too.
TEST_F(TriggerPasses, ASphereTriggerEntersAndLeavesStandingSolidsWhereItMeetsThem) {
    GameObject& car = Make("car", {0, 1, 0});
    Body(car, true);
    car.AddComponent<Slider>().velocity = {5, 0, 0};
    auto& sphere = car.AddComponent<SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetIsTrigger(true);
    Record(car);
    GameObject& wall = Make("wall");
    wall.AddComponent<MeshCollider>().SetSharedMesh(BoxMesh({2.95f, 0, -2}, {3.05f, 2, 2}));
    Record(wall);
    GameObject& block = Make("block", {6.03f, 1, 0});
    Box(block, {1, 1, 1});
    Record(block);

    // The centre goes 0.1 a step. Reach: the radius and the hull's margin to the wall's faces at 2.95 and
    // 3.05, the radius to the block's faces at 5.53 and 6.53.
    std::vector<std::pair<std::string, float>> heard;
    for (int step = 0; step < 150; ++step) {
        const std::size_t before = log.size();
        Step();
        for (std::size_t i = before; i < log.size(); ++i)
            heard.emplace_back(log[i], car.transform().Position().x);
    }
    const float reach = 0.5f + engine::detail::kHullMargin;
    const std::vector<std::pair<std::string, float>> expected = {
        {"car enter wall", 2.95f - reach}, {"wall enter car", 2.95f - reach},
        {"car exit wall", 3.05f + reach},  {"wall exit car", 3.05f + reach},
        {"car enter block", 5.03f},        {"block enter car", 5.03f},
        {"car exit block", 7.03f},         {"block exit car", 7.03f}};
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(heard[i].first, expected[i].first);
        // Heard in the first step past the boundary: at most one step on from it.
        const bool entering = heard[i].first.find("enter") != std::string::npos;
        const float past = heard[i].second - expected[i].second;
        EXPECT_TRUE(entering ? past >= -1e-4f && past < 0.1f : past > 0 && past < 0.1f + 1e-4f)
            << heard[i].first << " at x " << heard[i].second;
    }
}

// A hull's scaled points are made when first read: a ray cast and a trigger's overlap just after a
// rescale meet the hull where its new scale puts it.
TEST_F(TriggerPasses, ARayAndATriggerMeetARescaledHullWhereItNowStands) {
    GameObject& wall = Make("wall");
    wall.AddComponent<MeshCollider>().SetSharedMesh(BoxMesh({2.95f, 0, -2}, {3.05f, 1, 2}));
    Record(wall);
    GameObject& probe = Make("probe", {3.0f, 2.5f, 0});
    Body(probe, true);
    auto& sphere = probe.AddComponent<SphereCollider>();
    sphere.SetRadius(0.3f);
    sphere.SetIsTrigger(true);
    Step(2);
    RaycastHit hit;
    EXPECT_FALSE(physics.Raycast({0, 2, 0}, {1, 0, 0}, 10, ~0, hit, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(log.empty());

    wall.transform().SetLocalScale({1, 3, 1});
    ASSERT_TRUE(physics.Raycast({0, 2, 0}, {1, 0, 0}, 10, ~0, hit, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 2.95f - engine::detail::kHullMargin, 0.02f);
    Step();
    EXPECT_EQ(log, (EventLog{"wall enter probe"}));
}

} // namespace
} // namespace physicstest
