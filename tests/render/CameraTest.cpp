// The camera: where world points land on the screen, the rays back through it, and which camera is main.
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine::rendertest {
namespace {

// Twice as useful as an odd size: the centre is exactly (270, 480), the value the checks below
// compare with.
const Vec2 kScreen{540, 960};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { world.CreateScene("s"); }
    Camera& Make(const char* name) { return world.CreateGameObject(name).AddComponent<Camera>(); }

    World world;
};

TEST_F(CameraTest, LooksAlongItsForwardWithRightAndUpOnTheScreen) {
    Camera& camera = Make("Main");
    camera.transform().SetPosition({0, 10, 0});
    // With this pitch the camera's right stays world +x, so a point to the east must move only in
    // screen x and one to the north only upwards, y growing towards the top.
    camera.transform().SetEulerAngles({90, 0, 0}); // straight down, world +z at the top of the screen
    auto centre = camera.WorldToScreenPoint({0, 0, 0}, kScreen);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 480.0f, 1e-3f);
    // The third component is the distance along the camera's forward: from height 10 down to the
    // origin is 10.
    EXPECT_NEAR(centre->z, 10.0f, 1e-4f);
    auto east = camera.WorldToScreenPoint({1, 0, 0}, kScreen);
    auto north = camera.WorldToScreenPoint({0, 0, 1}, kScreen);
    ASSERT_TRUE(east && north);
    EXPECT_GT(east->x, 270.0f);
    EXPECT_NEAR(east->y, 480.0f, 1e-3f);
    EXPECT_GT(north->y, 480.0f);
    EXPECT_FALSE(camera.WorldToScreenPoint({0, 20, 0}, kScreen)) << "behind the camera";

    // The vertical field of view spans the screen's height.
    camera.fieldOfView = 90.0f;
    // Half of 90 degrees has a tangent of 1, so at depth 10 the view reaches 10 units up from the
    // centre. World z = 10 therefore lands on the top edge, 480 + 480 = 960.
    auto top = camera.WorldToScreenPoint({0, 0, 10}, kScreen);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 960.0f, 1e-2f);
}

TEST_F(CameraTest, AScreenPointsRayGoesBackThroughTheWorldPointSeenThere) {
    Camera& camera = Make("Main");
    camera.transform().SetPosition({3, 8, -6});
    camera.transform().LookAt({5, 0, 4});
    const Vec3 target{4.5f, 0.25f, 2.0f};
    auto seen = camera.WorldToScreenPoint(target, kScreen);
    ASSERT_TRUE(seen);
    const Ray ray = camera.ScreenPointToRay({seen->x, seen->y}, kScreen);
    // The point of the ray nearest the target. The dot product is a distance along the ray only
    // because the direction has unit length, which the last check confirms.
    const Vec3 closest = ray.origin + ray.direction * glm::dot(target - ray.origin, ray.direction);
    EXPECT_LT(glm::length(closest - target), 1e-3f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

TEST_F(CameraTest, OddLensValuesStillGiveAFiniteProjection) {
    Camera& camera = Make("Main");
    camera.fieldOfView = 0.0f;
    camera.nearClipPlane = -1.0f;
    camera.farClipPlane = -5.0f;
    // A zero field of view and a zero aspect ratio would each lead to a division by zero in a
    // plain perspective formula, and the clip planes are negative and in reverse order.
    const Mat4 p = camera.ProjectionMatrix(0.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::isfinite(p[c][r]));
}

TEST_F(CameraTest, TheMainCameraIsTheHighestDepthThenTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& a = Make("A");
    Camera& b = Make("B");
    // Both depths are still equal here, so the camera made first wins.
    EXPECT_EQ(Camera::Main(), &a);
    b.depth = 1.0f;
    EXPECT_EQ(Camera::Main(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &a);
    // B is already disabled, so switching off A's whole object leaves no candidate.
    a.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    World other;
    other.CreateScene("o");
    Camera& elsewhere = other.CreateGameObject("C").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), nullptr) << "cameras of another world do not count";
    EXPECT_EQ(Camera::Main(other), &elsewhere);
}

} // namespace
} // namespace engine::rendertest
