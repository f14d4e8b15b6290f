#pragma once
// The interface font: printable ASCII baked once into an alpha atlas with stb_truetype from a TrueType
// file found at run time, and the layout of one line of text into glyph quads. Without the file every
// character is laid out as a plain box, after one error line.
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One character to draw: where (pixels, origin bottom-left) and which part of the atlas (u to the
// right, v downwards from the atlas's first row).
struct GlyphQuad {
    Rect rect;
    Vec2 uvTopLeft{0.0f};
    Vec2 uvBottomRight{0.0f};
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kAtlasSize = 512;
    static constexpr float kBakeSize = 48.0f;

    // The box font until Load succeeds.
    Font();
    // The shared font, loaded from kDefaultPath on first use.
    static Font& Default();

    // Bakes the atlas from a TrueType file; on failure logs one error line and keeps the box font.
    bool Load(const std::string& path);
    bool IsFallback() const { return fallback_; }

    // One byte a texel, kAtlasSize square (the box font: one opaque texel), first row at the top.
    const std::vector<unsigned char>& Atlas() const { return atlas_; }
    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }

    // Width in pixels of text at a pixel size (the height from the tallest ascent to the lowest descent).
    float Measure(std::string_view text, float pixelSize) const;
    // Appends the quads of text placed in rect at pixelSize with the alignment; characters outside
    // printable ASCII are drawn as '?'; the text is one line.
    void Layout(std::string_view text, float pixelSize, const Rect& rect, TextAlignment alignment,
                std::vector<GlyphQuad>& out) const;

private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // atlas texels
        float xoff = 0, yoff = 0, advance = 0; // at kBakeSize, y downwards
    };
    const Glyph& GlyphFor(char c) const;

    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;
    Glyph glyphs_[kCount];
    std::vector<unsigned char> atlas_;
    int atlasWidth_ = 1;
    int atlasHeight_ = 1;
    float ascent_ = 0.0f;  // at kBakeSize, above the baseline
    float descent_ = 0.0f; // at kBakeSize, below the baseline (positive)
    bool fallback_ = true;
};

} // namespace engine
