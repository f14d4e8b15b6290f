// The curtain's round hole: its radius in half-diagonals, closed at 0 and open past 1.
#include "engine/render/CurtainShape.h"

#include <gtest/gtest.h>
#include <limits>

namespace engine::rendertest {
namespace {

const Vec2 kMin{0, 0}, kSize{540, 960};
// In half-diagonals from the centre these points lie at 0, at 1 and at kTopEdgeDistance, which is
// below 1.
const Vec2 kCenter{270, 480}, kCorner{0, 0}, kTopEdgeMiddle{270, 960};
// The middle of the top edge lies at 480 / 550.6 of the half-diagonal.
const float kTopEdgeDistance = 480.0f / (glm::length(kSize) * 0.5f);

// One row of the table: coverage 1 means the curtain hides the point, 0 means it shows, and what
// is printed when the row fails.
struct Case {
    const char* what;
    Vec2 point;
    float radius;
    float coverage;
};

class CurtainCoverageTest : public ::testing::TestWithParam<Case> {};

TEST_P(CurtainCoverageTest, CoversOutsideTheHoleOnly) {
    const Case& c = GetParam();
    EXPECT_NEAR(CurtainCoverage(c.point, kMin, kSize, c.radius), c.coverage, 1e-4f) << c.what;
}

// The soft rim lies inside the radius. A point at distance d is fully covered while the radius is
// d, half covered at d + kCurtainEdge / 2 and clear at d + kCurtainEdge; a corner has d = 1, hence
// the rows at 1 and just past it.
INSTANTIATE_TEST_SUITE_P(
    Points, CurtainCoverageTest,
    ::testing::Values(
        Case{"closed: the very middle is covered", kCenter, 0.0f, 1.0f},
        Case{"closed: a corner is covered", kCorner, 0.0f, 1.0f},
        Case{"half open: the middle shows", kCenter, 0.5f, 0.0f},
        Case{"half open: a corner is covered", kCorner, 0.5f, 1.0f},
        Case{"radius 1: the corners are just covered", kCorner, 1.0f, 1.0f},
        Case{"past 1 and its rim: nothing is covered", kCorner, 1.0f + kCurtainEdge, 0.0f},
        Case{"the top edge opens before the corners", kTopEdgeMiddle, kTopEdgeDistance + kCurtainEdge, 0.0f},
        Case{"halfway across the rim", kTopEdgeMiddle, kTopEdgeDistance + kCurtainEdge / 2, 0.5f},
        Case{"a radius that is not a number covers", kCenter, std::numeric_limits<float>::quiet_NaN(),
             1.0f}));

TEST(CurtainCoverage, AnEmptyRectangleCoversEverything) {
    // A rectangle without size has a half-diagonal of 0, so no distance can be measured in it.
    // Radius 2 would uncover any point of a real rectangle, yet the answer is still covered.
    EXPECT_FLOAT_EQ(CurtainCoverage({0, 0}, {0, 0}, {0, 0}, 2.0f), 1.0f);
}

} // namespace
} // namespace engine::rendertest
