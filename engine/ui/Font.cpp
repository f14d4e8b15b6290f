/*
 * Keeps one table of glyph boxes and metrics at kBakeSize, and scales it by pixelSize over ascent_
 * + descent_ for any text size. The constructor fills the table with boxes, so text can be laid
 * out before or without a successful Load, which swaps in the baked glyphs. Layout measures the
 * line first to align it, then appends quads whose uv coordinates fit only the atlas held at that
 * moment.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <fstream>
#include <iterator>
#include <stb/stb_truetype.h>

namespace engine {

Font::Font() : atlas_(1, 255) {
    // Boxes: the whole single texel, 0.6 of the size wide, from the baseline to 0.7 up.
    for (Glyph& g : glyphs_)
        g = Glyph{0, 0, 1, 1, kBakeSize * 0.05f, -kBakeSize * 0.7f, kBakeSize * 0.7f};
    // An empty box: Layout emits no quad for it but still moves the pen.
    glyphs_[0] = Glyph{0, 0, 0, 0, 0, 0, kBakeSize * 0.35f}; // the space
    ascent_ = kBakeSize * 0.8f;
    descent_ = kBakeSize * 0.2f;
}

// The static is built once, so a failed load is not tried again by later calls; they get the box
// font.
Font& Font::Default() {
    static Font font = [] {
        Font f;
        f.Load(kDefaultPath);
        return f;
    }();
    return font;
}

// Members change only after both parsing and baking succeed, so a failure leaves the previous
// glyphs, atlas and metrics whole.
bool Font::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Error(
            "Font: cannot read a TrueType font from '{}' (Debian: fonts-dejavu-core); text is drawn as boxes",
            path);
        return false;
    }
    std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    stbtt_bakedchar baked[kCount];
    // A result of zero or less means that not every character fitted.
    if (stbtt_BakeFontBitmap(data.data(), 0, kBakeSize, atlas.data(), kAtlasSize, kAtlasSize, kFirst, kCount,
                             baked) <= 0) {
        Log::Error("Font: '{}' does not fit a {} x {} atlas at {} px; text is drawn as boxes", path,
                   kAtlasSize, kAtlasSize, kBakeSize);
        return false;
    }
    for (int i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[i];
        glyphs_[i] = Glyph{static_cast<float>(b.x0),
                           static_cast<float>(b.y0),
                           static_cast<float>(b.x1),
                           static_cast<float>(b.y1),
                           b.xoff,
                           b.yoff,
                           b.xadvance};
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    ascent_ = static_cast<float>(ascent) * scale;
    // stb_truetype gives the descent as negative below the baseline; flipped, it adds to ascent_
    // to make the full line height, kBakeSize.
    descent_ = static_cast<float>(-descent) * scale;
    atlas_ = std::move(atlas);
    atlasWidth_ = atlasHeight_ = kAtlasSize;
    fallback_ = false;
    return true;
}

const Font::Glyph& Font::GlyphFor(char c) const {
    // The cast keeps bytes above 127 from turning negative where char is signed. Each byte is
    // looked up alone, so a two-byte UTF-8 character shows as two '?'.
    const int index = static_cast<unsigned char>(c) - kFirst;
    return glyphs_[index >= 0 && index < kCount ? index : '?' - kFirst];
}

float Font::Measure(std::string_view text, float pixelSize) const {
    float width = 0.0f;
    for (char c : text)
        width += GlyphFor(c).advance;
    // In the box font each character advances 33.6 at size 48, so two of them at 24 pixels measure
    // 67.2 * 24 / 48 = 33.6.
    return width * pixelSize / (ascent_ + descent_);
}

void Font::Layout(std::string_view text, float pixelSize, const Rect& rect, TextAlignment alignment,
                  std::vector<GlyphQuad>& out) const {
    const int cell = static_cast<int>(alignment);
    // Cell 5, for example, is column 2, row 1: right, middle.
    const int column = cell % 3; // 0 left, 1 centre, 2 right
    const int row = cell / 3;    // 0 top, 1 middle, 2 bottom
    const float s = pixelSize / (ascent_ + descent_);
    const float width = Measure(text, pixelSize);
    // Text wider than rect is not clipped: centred it spills over both sides, right-aligned over
    // the left.
    float pen = rect.x + (column == 0   ? 0.0f
                          : column == 1 ? (rect.width - width) * 0.5f
                                        : rect.width - width);
    const float lineBottom = row == 2   ? rect.y
                             : row == 1 ? rect.y + (rect.height - pixelSize) * 0.5f
                                        : rect.yMax() - pixelSize;
    const float baseline = lineBottom + descent_ * s;
    const float u = 1.0f / static_cast<float>(atlasWidth_);
    const float v = 1.0f / static_cast<float>(atlasHeight_);
    for (char c : text) {
        const Glyph& g = GlyphFor(c);
        if (g.x1 > g.x0 && g.y1 > g.y0) {
            // yoff counts downwards from the baseline and y here goes up, so a negative yoff
            // raises the top.
            const float top = baseline - g.yoff * s;
            // A box's atlas area is a single texel, so its drawn size comes from kBakeSize
            // instead.
            const float height = (fallback_ ? kBakeSize * 0.7f : g.y1 - g.y0) * s;
            const float glyphWidth = (fallback_ ? kBakeSize * 0.6f : g.x1 - g.x0) * s;
            GlyphQuad quad;
            quad.rect = Rect{pen + g.xoff * s, top - height, glyphWidth, height};
            quad.uvTopLeft = {g.x0 * u, g.y0 * v};
            quad.uvBottomRight = {g.x1 * u, g.y1 * v};
            out.push_back(quad);
        }
        pen += g.advance * s;
    }
}

} // namespace engine
