// A hull's box found from its points must be the one Bullet would compute, bit for bit: broadphase
// pairs, and so contacts and traces, follow from it.
#include "engine/physics/internal/HullShape.h"

#include "engine/physics/internal/ShapeBuilder.h"
#include "tests/physics/PhysicsFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace physicstest {
namespace {

using engine::detail::HullShape;
using engine::detail::kHullMargin;

// Builds two shapes from the same points and margin, Bullet's own btConvexPointCloudShape and
// HullShape, and demands that getAabb gives both the same box under the same placement.
// ExpectSameBoxes does this for points given directly, while the mesh test lets RefreshShape and
// EnsurePoints make shape and points first. Boxes are compared through memcmp on three floats, so
// values that compare equal but differ in bits, such as 0.0 and -0.0, count as different, and the
// fourth float of a btVector3 is left out. A last test checks with plain numbers that a second
// SetPoints replaces the first box.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0;
}

// The box of both shapes under a few placements, compared bit for bit.
void ExpectSameBoxes(std::vector<btVector3> points, const char* what) {
    // Bullet's shape keeps a pointer to the points it is given, not a copy, so this vector has to
    // live until the last getAabb below.
    std::vector<btVector3> theirsPoints = points;
    btConvexPointCloudShape theirs;
    // The margin must be set before the points: setPoints computes the local box at once and works
    // the margin into it, and a later setMargin would not compute it again.
    theirs.setMargin(kHullMargin);
    theirs.setPoints(theirsPoints.data(), static_cast<int>(theirsPoints.size()), true);
    HullShape ours;
    ours.setMargin(kHullMargin);
    ours.SetPoints(points.data(), static_cast<int>(points.size()));
    const btTransform placements[] = {
        btTransform::getIdentity(),
        btTransform(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(31.25f, 0.0f, -7.5f)),
        btTransform(btQuaternion(btVector3(1, 2, 3).normalized(), 2.1f), btVector3(-3, 4, 1e-3f)),
    };
    for (const btTransform& placement : placements) {
        btVector3 theirMin, theirMax, ourMin, ourMax;
        theirs.getAabb(placement, theirMin, theirMax);
        ours.getAabb(placement, ourMin, ourMax);
        // The message prints six significant digits by default, so two boxes that differ only in
        // their last bits can look equal in it.
        EXPECT_TRUE(SameBits(theirMin, ourMin) && SameBits(theirMax, ourMax))
            << what << ": Bullet's box (" << theirMin.x() << ", " << theirMin.y() << ", " << theirMin.z()
            << ")-(" << theirMax.x() << ", " << theirMax.y() << ", " << theirMax.z() << "), ours ("
            << ourMin.x() << ", " << ourMin.y() << ", " << ourMin.z() << ")-(" << ourMax.x() << ", "
            << ourMax.y() << ", " << ourMax.z() << ")";
    }
}

TEST(HullShapes, TheBoxFromThePointsIsBulletsOwnBitForBit) {
    // A trail segment's eight corners at a rise's narrow start, a mirrored one, a flattened one.
    const std::vector<btVector3> segment = {{-0.05f, 0, 0.3f},    {0.05f, 0, 0.31f}, {0.05f, 0, 0},
                                            {-0.05f, 0, 0},       {-0.05f, 0.9f, 0}, {-0.05f, 0.9f, 0.3f},
                                            {0.05f, 0.9f, 0.31f}, {0.05f, 0.9f, 0}};
    ExpectSameBoxes(segment, "segment");
    // Negative factors swap the points that give the smallest and the largest x and z: z = 0.31
    // becomes -0.775, now the low end.
    std::vector<btVector3> mirrored = segment;
    for (btVector3& p : mirrored)
        p *= btVector3(-1.0f, 1.0f, -2.5f);
    ExpectSameBoxes(mirrored, "mirrored");
    std::vector<btVector3> flat = segment;
    for (btVector3& p : flat)
        p *= btVector3(1.0f, 0.0f, 1.0f);
    ExpectSameBoxes(flat, "flattened to no height");
    ExpectSameBoxes({{1.5f, -2.0f, 3.25f}}, "one point");
    // -0.0 and 0.0 compare equal, so the search for the extreme point meets a tie on each axis.
    ExpectSameBoxes({{-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, 0.0f}}, "signed zeros");
    ExpectSameBoxes({{2, 2, 2}, {2, 2, 2}, {-1, 5, 2}}, "repeated points");

    // The fixed seed repeats the same clouds on every run with a given standard library. The count
    // includes both ends, 1 and 64, so no cloud is empty.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    std::uniform_int_distribution<int> count(1, 64);
    for (int round = 0; round < 200; ++round) {
        std::vector<btVector3> cloud(static_cast<std::size_t>(count(random)));
        for (btVector3& p : cloud)
            p = btVector3(coordinate(random), coordinate(random), coordinate(random));
        ExpectSameBoxes(cloud, "random cloud");
    }
}

// The way a mesh collider takes it: its hull scaled, sign and all, the box gathered on the way.
TEST(HullShapes, AScaledMeshCollidersBoxIsBulletsOwnBitForBit) {
    const auto mesh = PrismMesh({-0.1f, 0, 0.33f}, {0.1f, 0, 0.35f}, {-0.1f, 0, 0}, {0.1f, 0, 0.01f}, 1.0f);
    engine::ColliderShape desc;
    desc.kind = engine::ColliderShape::Kind::Mesh;
    // Only the address is handed over, so the local shared pointer must keep the mesh alive
    // through the whole loop.
    desc.mesh = mesh.get();
    // One body serves all five scales, so each refresh after the first must replace the shape and
    // points left by the scale before.
    engine::detail::ColliderBody body;
    for (const engine::Vec3 scale : {engine::Vec3(1.0f), engine::Vec3(0.2f, 0.9f, 1.0f), engine::Vec3(1.35f),
                                     engine::Vec3(-1.0f, 0.5f, -3.0f), engine::Vec3(1.0f, 0.0f, 1.0f)}) {
        engine::detail::RefreshShape(body, desc, scale);
        // If the body held another kind of shape, the comparison below would say nothing about
        // HullShape.
        ASSERT_NE(dynamic_cast<HullShape*>(body.shape.get()), nullptr);
        // The box comes before the points, which wait for their first reader.
        engine::detail::EnsurePoints(body);
        // Bullet's shape gets no scaling of its own, so these points must already carry the scale.
        std::vector<btVector3> points = body.points;
        btConvexPointCloudShape theirs;
        theirs.setMargin(kHullMargin);
        theirs.setPoints(points.data(), static_cast<int>(points.size()), true);
        const btTransform placement(btQuaternion(btVector3(0, 1, 0), 1.1f), btVector3(12.5f, 0.25f, 30.0f));
        btVector3 theirMin, theirMax, ourMin, ourMax;
        theirs.getAabb(placement, theirMin, theirMax);
        body.shape->getAabb(placement, ourMin, ourMax);
        EXPECT_TRUE(SameBits(theirMin, ourMin) && SameBits(theirMax, ourMax))
            << "scale " << scale.x << ", " << scale.y << ", " << scale.z;
    }
}

TEST(HullShapes, NewPointsGiveANewBox) {
    std::vector<btVector3> small = {{0, 0, 0}, {1, 1, 1}}, large = {{-4, 0, 0}, {4, 2, 1}};
    HullShape shape;
    shape.setMargin(kHullMargin);
    shape.SetPoints(small.data(), 2);
    // Both sets hold two points, so the change cannot be told from the count.
    shape.SetPoints(large.data(), 2);
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    // The margin counts twice, once in the local box and once more in getAabb. A box left over
    // from the small set would begin at 0 less two margins, not at -4 less two.
    EXPECT_NEAR(lo.x(), -4.0f - 2 * kHullMargin, 1e-6f);
    EXPECT_NEAR(hi.y(), 2.0f + 2 * kHullMargin, 1e-6f);
}

} // namespace
} // namespace physicstest
