/*
 * Checks how transforms turn, nest and convert points, with expected values that can be worked out
 * by hand. The fixture gives each test a new world with two unlinked objects, and a test links
 * them itself when it needs a hierarchy. The axes are y up, and a yaw of 90 degrees takes +z to
 * +x. The last test builds a chain of its own to reach a depth the pair cannot.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformFixture : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("s");
    Transform& parent = world.CreateGameObject("parent").transform();
    Transform& child = world.CreateGameObject("child").transform();
};

TEST_F(TransformFixture, YawNinetyTurnsForwardToPlusX) {
    child.SetEulerAngles({0, 90, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Right(), {0, 0, -1});
    ExpectNear(child.Up(), {0, 1, 0});
}

TEST_F(TransformFixture, ParentingKeepsWorldOrLocalPlacement) {
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(Vec3(2));
    child.SetPosition({10, 0, 2});
    // With true the world placement is kept. The offset (0, 0, 2) lies along the parent's -x,
    // since its right is (0, 0, -1), and the scale of 2 halves it: local (-1, 0, 0).
    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {10, 0, 2});
    ExpectNear(child.LocalPosition(), {-1, 0, 0});
    ExpectNear(child.LossyScale(), Vec3(1));

    child.SetParent(nullptr, true);
    child.SetLocalPosition({0, 0, 1});
    // With false the local (0, 0, 1) is kept and read in the parent's space: scaled to 2, turned
    // to +x and added to 10, it gives x = 12.
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {0, 0, 1});
    ExpectNear(child.Position(), {12, 0, 0});
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(TransformFixture, PointConversionRoundTrips) {
    parent.SetPosition({1, 2, 3});
    parent.SetEulerAngles({30, 45, 10});
    parent.SetLocalScale({1, 2, 3});
    Vec3 local{0.5f, -1, 2};
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint(local)), local);
    Vec3 viaMatrix = Vec3(parent.LocalToWorldMatrix() * Vec4(local, 1));
    ExpectNear(parent.TransformPoint(local), viaMatrix);
}

TEST_F(TransformFixture, LookAtFacesTheTarget) {
    child.SetPosition({1, 0, 1});
    // The argument is a point, not a direction: (1, 0, 5) less the position (1, 0, 1) leaves +z.
    child.LookAt({1, 0, 5});
    ExpectNear(child.Forward(), {0, 0, 1});
    child.LookAt({4, 0, 1});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Up(), {0, 1, 0});
}

TEST_F(TransformFixture, RotateInSelfAndWorldSpace) {
    child.SetEulerAngles({0, 90, 0});
    child.Rotate(math::Right, 90, Space::Self); // pitch about its own right (world -z)
    ExpectNear(child.Forward(), {0, -1, 0});
    // Set again because the first Rotate has changed the orientation.
    child.SetEulerAngles({0, 90, 0});
    child.Rotate(math::Right, 90, Space::World); // about world +x
    // Forward already lies on the turning axis and stays put, while up swings from +y to +z.
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Up(), {0, 0, 1});
}

TEST_F(TransformFixture, RotateAroundAPointMovesAndTurns) {
    child.SetPosition({1, 0, 0});
    child.RotateAround({0, 0, 0}, math::Up, 90);
    ExpectNear(child.Position(), {0, 0, -1});
    ExpectNear(child.Forward(), {1, 0, 0});
}

TEST_F(TransformFixture, CannotParentBelowOwnDescendant) {
    child.SetParent(&parent);
    // This would close a loop, so the call must leave both links as they were.
    parent.SetParent(&child);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(child.Parent(), &parent);
}

TEST_F(TransformFixture, WorldVersionChangesWithAncestors) {
    child.SetParent(&parent);
    auto before = child.WorldVersion();
    parent.SetPosition({1, 0, 0});
    EXPECT_NE(child.WorldVersion(), before);
}

} // namespace

// The world getters walk a chain of any depth without recursing (a 100,000-deep chain overflowed the
// stack), and a chain past the getters' short walk composes as a shallow one does.
TEST_F(TransformFixture, WorldGettersWalkChainsOfAnyDepth) {
    constexpr int kDepth = 100000;
    Transform* leaf = &world.CreateGameObject("root").transform();
    leaf->SetLocalScale({2.0f, 1.0f, 1.0f});
    for (int i = 1; i < kDepth; ++i) {
        Transform& next = world.CreateGameObject("link").transform();
        next.SetParent(leaf, false);
        next.SetLocalPosition({0.0f, 1.0f, 0.0f});
        // A quarter turn about y at depths 1 to 4: a whole turn, far above the leaf.
        if (i <= 4) next.SetLocalRotation(math::Euler(0.0f, 90.0f, 0.0f));
        leaf = &next;
    }
    // 99,999 links each add 1 along y, which is also the axis of the turns, so neither the turns
    // nor the root's x scale alter the sum.
    EXPECT_NEAR(leaf->Position().y, kDepth - 1, 1e-3f);
    EXPECT_NEAR(leaf->Position().x, 0.0f, 1e-3f);
    const Vec3 forward = leaf->Rotation() * math::Forward;
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
    EXPECT_EQ(leaf->LossyScale(), Vec3(2.0f, 1.0f, 1.0f));
    EXPECT_NEAR(leaf->TransformPoint({0.0f, 0.0f, 1.0f}).z, 1.0f, 1e-3f);
}
