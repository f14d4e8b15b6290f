/*
 * Checks the font's loading, its text layout and its measured widths, with and without a real font
 * file. Layout fills a list with one quad for each visible character, and the tests compare the
 * outer edges of those quads with the rectangle they were laid in. The missing-file test needs no
 * installed font, while the baking test is skipped where the default one cannot be opened.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

bool DejaVuThere() {
    return std::ifstream(Font::kDefaultPath).good();
}

TEST(FontTest, AMissingFileGivesOneErrorLineAndBoxesForEveryVisibleCharacter) {
    LogCapture log;
    Font font;
    EXPECT_FALSE(font.Load("/nonexistent/NoSuchFont.ttf"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("/nonexistent/NoSuchFont.ttf"));
    EXPECT_TRUE(font.IsFallback());
    std::vector<GlyphQuad> quads;
    font.Layout("Level 1", 40.0f, Rect{0, 0, 400, 100}, TextAlignment::Center, quads);
    // "Level 1" has seven characters, one of them a space.
    EXPECT_EQ(quads.size(), 6u); // the space takes room but draws nothing
    for (const GlyphQuad& q : quads)
        EXPECT_GT(q.rect.width, 0.0f);
}

TEST(FontTest, TheDejaVuFontBakesAndCentredTextSitsInTheMiddleOfItsRect) {
    if (!DejaVuThere()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Font font;
    ASSERT_TRUE(font.Load(Font::kDefaultPath));
    EXPECT_FALSE(font.IsFallback());
    EXPECT_EQ(font.AtlasWidth(), Font::kAtlasSize);
    std::vector<GlyphQuad> quads;
    const Rect rect{100, 200, 400, 100};
    font.Layout("Tap to start", 50.0f, rect, TextAlignment::Center, quads);
    // Twelve characters less two spaces. It is an assertion because front() and back() below need
    // a list that is not empty.
    ASSERT_EQ(quads.size(), 10u);
    const float left = quads.front().rect.xMin();
    const float right = quads.back().rect.xMax();
    // The middle is 100 + 400 / 2 = 300. The few pixels of tolerance allow for the blank margins
    // beside the outer glyphs, which count in the text's width but not in its quads.
    EXPECT_NEAR((left + right) * 0.5f, rect.x + rect.width * 0.5f, 4.0f);
    EXPECT_NEAR(font.Measure("Tap to start", 50.0f), right - left, 6.0f);
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.rect.yMin(), rect.y);
        EXPECT_LE(q.rect.yMax(), rect.yMax());
        EXPECT_LT(q.uvTopLeft.x, q.uvBottomRight.x);
        // Texture v grows downwards from the glyph's top, although the rectangle's y grows
        // upwards.
        EXPECT_LT(q.uvTopLeft.y, q.uvBottomRight.y);
    }
}

TEST(FontTest, AlignmentMovesTheLineToTheRectsSidesAndDoublingTheSizeDoublesTheWidth) {
    Font font = Font::Default();
    const Rect rect{0, 0, 500, 200};
    std::vector<GlyphQuad> left, right, bottom, top;
    font.Layout("Win", 40.0f, rect, TextAlignment::Left, left);
    font.Layout("Win", 40.0f, rect, TextAlignment::Right, right);
    font.Layout("Win", 40.0f, rect, TextAlignment::Bottom, bottom);
    font.Layout("Win", 40.0f, rect, TextAlignment::Top, top);
    EXPECT_NEAR(left.front().rect.xMin(), 0.0f, 4.0f);
    EXPECT_NEAR(right.back().rect.xMax(), 500.0f, 4.0f);
    // Since y grows upwards, text at the bottom lies near 0 and text at the top near 200.
    EXPECT_LT(bottom.front().rect.yMin(), 20.0f);
    EXPECT_GT(top.front().rect.yMax(), 180.0f);
    // The tight tolerance means widths scale with the size and are not rounded to whole pixels.
    EXPECT_NEAR(font.Measure("Win", 80.0f), 2.0f * font.Measure("Win", 40.0f), 1e-3f);
}

} // namespace
} // namespace engine
