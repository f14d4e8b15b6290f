// The sprites drawn by code: their shapes are where their names say, in pictures GL can take.
#include "engine/gfx/BuiltinSprites.h"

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
