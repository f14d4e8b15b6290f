#include "engine/ui/Image.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

float Area(const std::vector<Vec2>& triangles) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// A radial fill goes by angle, so its area matches the amount at whole eighths (the corners and edge
// middles); a horizontal one everywhere.
TEST(ImageFillTest, TheShownAreaIsTheFillAmountForBothMethodsAndClamped) {
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Radial360}) {
        for (float amount : {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}) {
            std::vector<Vec2> triangles;
            Image::FillTriangles(method, amount, triangles);
            EXPECT_NEAR(Area(triangles), amount, 1e-4f) << static_cast<int>(method) << " " << amount;
        }
        std::vector<Vec2> over, under;
        Image::FillTriangles(method, 1.5f, over);
        Image::FillTriangles(method, -0.5f, under);
        EXPECT_NEAR(Area(over), 1.0f, 1e-4f);
        EXPECT_TRUE(under.empty());
    }
}

TEST(ImageFillTest, ARadialFillStartsAtTheTopAndTurnsClockwise) {
    std::vector<Vec2> quarter;
    Image::FillTriangles(FillMethod::Radial360, 0.25f, quarter);
    // Every point of the first quarter lies in the upper right of the square.
    for (const Vec2& p : quarter) {
        EXPECT_GE(p.x, 0.5f - 1e-5f);
        EXPECT_GE(p.y, 0.5f - 1e-5f);
    }
    EXPECT_NEAR(quarter[1].x, 0.5f, 1e-5f);
    EXPECT_NEAR(quarter[1].y, 1.0f, 1e-5f);
    // 0.3 of a turn ends 108 degrees clockwise from the top: on the right edge, below the middle.
    std::vector<Vec2> part;
    Image::FillTriangles(FillMethod::Radial360, 0.3f, part);
    EXPECT_NEAR(part.back().x, 1.0f, 1e-5f);
    EXPECT_NEAR(part.back().y, 0.5f - 0.5f * std::tan(0.1f * 3.14159265f), 1e-4f); // 18 degrees down
}

} // namespace
} // namespace engine

namespace {

// Nine slices: whatever the rectangle's size, the corner slices are border pixels square and show the
// sprite's corner; a border larger than half the smaller side is cut to it.
TEST(NineSlice, CornersKeepTheirSizeAtAnySizeAndTheMiddleStretches) {
    using engine::Image;
    using engine::Rect;
    using engine::Vec4;
    for (const Rect rect : {Rect{10, 20, 100, 60}, Rect{0, 0, 400, 120}, Rect{5, 5, 30, 30}}) {
        std::vector<Vec4> out;
        Image::NineSliceTriangles(rect, 20.0f, 0.25f, out);
        ASSERT_EQ(out.size(), 54u);
        const float border = std::min(20.0f, 0.5f * std::min(rect.width, rect.height));
        // The bottom-left slice: its first triangle's corners.
        EXPECT_EQ(out[0], (Vec4{rect.x, rect.y, 0.0f, 0.0f}));
        EXPECT_EQ(out[2], (Vec4{rect.x + border, rect.y + border, 0.25f, 0.25f}));
        // The top-right slice ends at the rectangle's far corner with the sprite's.
        EXPECT_EQ(out[8 * 6 + 2], (Vec4{rect.xMax(), rect.yMax(), 1.0f, 1.0f}));
        EXPECT_FLOAT_EQ(out[8 * 6].x, rect.xMax() - border);
        // The middle slice spans what the corners leave, with the sprite's middle.
        EXPECT_EQ(out[4 * 6], (Vec4{rect.x + border, rect.y + border, 0.25f, 0.25f}));
        EXPECT_EQ(out[4 * 6 + 2], (Vec4{rect.xMax() - border, rect.yMax() - border, 0.75f, 0.75f}));
        // The slices cover the rectangle once: their areas add up to its area.
        float area = 0.0f;
        for (std::size_t t = 0; t < out.size(); t += 3) {
            const Vec4 &a = out[t], &b = out[t + 1], &c = out[t + 2];
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        EXPECT_NEAR(area, rect.width * rect.height, 0.01f);
    }
}

} // namespace
