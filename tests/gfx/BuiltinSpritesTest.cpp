// The sprites drawn by code: their shapes are where their names say, in pictures GL can take.
#include "engine/gfx/BuiltinSprites.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::gfxtest {
namespace {

struct Texel {
    int luminance, alpha;
};

// fx, fy from the bottom-left, as the picture's rows go.
Texel At(const gfx::SpritePicture& p, float fx, float fy) {
    const int x = std::min(p.width - 1, static_cast<int>(fx * static_cast<float>(p.width)));
    const int y = std::min(p.height - 1, static_cast<int>(fy * static_cast<float>(p.height)));
    const unsigned char* t = &p.rgba[static_cast<std::size_t>((y * p.width + x) * 4)];
    return {t[0], t[3]};
}

TEST(BuiltinSprites, EveryNamedShapeCoversItsMiddleAndRoundShapesLeaveTheirCornersClear) {
    for (const char* name : {"white", "circle", "softCircle", "roundedBox", "rounded_box", "sunburst", "coin",
                             "cross", "failureCross"}) {
        SCOPED_TRACE(name);
        auto picture = gfx::BuiltinSprite(name);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width * picture->height * 4));
        EXPECT_GT(At(*picture, 0.5f, 0.5f).alpha, 100);
        const bool square = std::string(name) == "white";
        EXPECT_EQ(At(*picture, 0.0f, 0.0f).alpha > 128, square);
    }
    EXPECT_FALSE(gfx::BuiltinSprite("hand.png"));
    EXPECT_FALSE(gfx::BuiltinSprite("Circle")) << "names are matched exactly";
}

// The gear: a hole in the middle, solid ring, and teeth: at the tooth's radius a tooth (on an axis, at
// 0, 45, 90 degrees) is solid and the gap between two (at 22.5 degrees) is clear.
TEST(BuiltinSprites, TheGearHasAHoleARingAndEightTeeth) {
    auto gear = gfx::BuiltinSprite("gear");
    ASSERT_TRUE(gear);
    EXPECT_LT(At(*gear, 0.5f, 0.5f).alpha, 30) << "the hole";
    EXPECT_GT(At(*gear, 0.5f + 0.3f, 0.5f).alpha, 200) << "the ring";
    const float toothRadius = 0.43f; // 0.86 of the half size, as a fraction of the whole
    int teeth = 0, gaps = 0;
    for (int i = 0; i < 16; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 8.0f;
        const int alpha =
            At(*gear, 0.5f + toothRadius * std::cos(angle), 0.5f + toothRadius * std::sin(angle)).alpha;
        if (i % 2 == 0)
            teeth += alpha > 200 ? 1 : 0;
        else
            gaps += alpha < 50 ? 1 : 0;
    }
    EXPECT_EQ(teeth, 8);
    EXPECT_EQ(gaps, 8);
}

TEST(BuiltinSprites, TheHandPointsUpWithAWhiteFingerInADarkOutline) {
    auto hand = gfx::BuiltinSprite("hand");
    ASSERT_TRUE(hand);
    const Texel fingertip = At(*hand, 0.415f, 0.85f);
    EXPECT_GT(fingertip.alpha, 200);
    EXPECT_GT(fingertip.luminance, 200);
    const Texel outline = At(*hand, 0.415f, 0.94f); // just under the tip's edge
    EXPECT_GT(outline.alpha, 100);
    EXPECT_LT(outline.luminance, 120);
    EXPECT_LT(At(*hand, 0.9f, 0.9f).alpha, 10) << "beside the finger there is nothing";
}

} // namespace
} // namespace engine::gfxtest
