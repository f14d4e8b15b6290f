// Debug lines: each kept for its duration of game time (a one-frame line until time moves on), and the
// store capped, the oldest going first, when nobody removes them.
#include "engine/render/DebugDraw.h"

#include <gtest/gtest.h>

namespace engine::rendertest {
namespace {

TEST(DebugDraw, LinesLastTheirDurationAndTheStoreIsCapped) {
    // No World: lines are stamped at game time 0.
    DebugDraw::Clear();
    DebugDraw::Line({0, 0, 0}, {1, 0, 0}, {0, 1, 0, 1}, 0.25f);
    DebugDraw::Ray({0, 0, 0}, {0, 0, 5}, {1, 0, 0, 1});
    DebugDraw::Outline({0, 0, 0}, {0, 1, 0}, 0.02f);
    ASSERT_EQ(DebugDraw::Lines().size(), 3u);
    EXPECT_EQ(DebugDraw::Lines()[1].to, Vec3(0, 0, 5));
    DebugDraw::RemoveExpired(0.0);
    EXPECT_EQ(DebugDraw::Lines().size(), 3u) << "time has not moved on";
    DebugDraw::RemoveExpired(0.01);
    ASSERT_EQ(DebugDraw::Lines().size(), 2u) << "the one-frame ray is gone";
    DebugDraw::RemoveExpired(0.03);
    ASSERT_EQ(DebugDraw::Lines().size(), 1u) << "the outline lasted its step";
    DebugDraw::RemoveExpired(0.26);
    EXPECT_TRUE(DebugDraw::Lines().empty());

    for (std::size_t i = 0; i < DebugDraw::kMaxLines + 10; ++i)
        DebugDraw::Line({static_cast<float>(i), 0, 0}, {}, {}, 100.0f);
    ASSERT_EQ(DebugDraw::Lines().size(), DebugDraw::kMaxLines);
    EXPECT_EQ(DebugDraw::Lines().front().from.x, 10.0f) << "the oldest went first";
    DebugDraw::Clear();
}

} // namespace
} // namespace engine::rendertest
