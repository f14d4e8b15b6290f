#include "engine/gfx/BuiltinSprites.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace engine::gfx {
namespace {

constexpr int kSize = 128;
constexpr float kPixel = 2.0f / kSize; // one pixel in the -1..1 square

// What a shape gives one point of the -1..1 square: its brightness and its cover, and a colour that
// the brightness scales (white for the plain shapes, which their image's colour tints).
struct Shade {
    float luminance;
    float alpha;
    Vec3 colour{1.0f};
};

template <class Shape> SpritePicture Draw(Shape shape) {
    SpritePicture picture{kSize, kSize,
                          std::vector<unsigned char>(static_cast<std::size_t>(kSize * kSize * 4))};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f) * kPixel - 1.0f,
                         (static_cast<float>(y) + 0.5f) * kPixel - 1.0f};
            const Shade s = shape(p);
            unsigned char* out = &picture.rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
            const auto byte = [](float v) {
                return static_cast<unsigned char>(math::Clamp01(v) * 255.0f + 0.5f);
            };
            out[0] = byte(s.luminance * s.colour.r);
            out[1] = byte(s.luminance * s.colour.g);
            out[2] = byte(s.luminance * s.colour.b);
            out[3] = byte(s.alpha);
        }
    }
    return picture;
}

// Signed distances (negative inside), in -1..1 units.
float Circle(Vec2 p, float r) {
    return glm::length(p) - r;
}
float RoundedBox(Vec2 p, Vec2 half, float r) {
    const Vec2 d = glm::abs(p) - half + Vec2(r);
    return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - r;
}
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 ab = b - a;
    const float t = math::Clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
    return glm::length(p - (a + ab * t)) - r;
}
// Cover of a shape at distance d, anti-aliased over about a pixel.
float Cover(float d) {
    return math::Clamp01(0.5f - d / (1.5f * kPixel));
}

Shade Solid(float d) {
    return {1.0f, Cover(d)};
}

// "arrowN" with N whole degrees from 0 to 359.
std::optional<int> ArrowDegrees(std::string_view name) {
    constexpr std::string_view prefix = "arrow";
    if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size() ||
        name.size() > prefix.size() + 3)
        return std::nullopt;
    int degrees = 0;
    for (char ch : name.substr(prefix.size())) {
        if (ch < '0' || ch > '9') return std::nullopt;
        degrees = degrees * 10 + (ch - '0');
    }
    if (degrees > 359) return std::nullopt;
    return degrees;
}

} // namespace

std::optional<SpritePicture> BuiltinSprite(std::string_view name) {
    if (name == "white") return Draw([](Vec2) { return Shade{1.0f, 1.0f}; });
    if (name == "circle") return Draw([](Vec2 p) { return Solid(Circle(p, 1.0f - kPixel)); });
    if (name == "softCircle")
        return Draw([](Vec2 p) { return Shade{1.0f, 1.0f - glm::smoothstep(0.0f, 1.0f, glm::length(p))}; });
    if (name == "roundedBox" || name == "rounded_box")
        return Draw([](Vec2 p) { return Solid(RoundedBox(p, Vec2(1.0f - kPixel), 0.35f)); });
    if (name == "sunburst") {
        return Draw([](Vec2 p) {
            const float r = glm::length(p);
            const float rays =
                glm::smoothstep(0.3f, 0.7f, 0.5f + 0.5f * std::cos(12.0f * std::atan2(p.y, p.x)));
            // Rays from a glowing middle, fading out toward the edge.
            const float glow = 1.0f - glm::smoothstep(0.0f, 0.3f, r);
            const float fade = 1.0f - glm::smoothstep(0.15f, 1.0f, r);
            return Shade{1.0f, fade * glm::mix(0.3f + 0.7f * rays, 1.0f, glow)};
        });
    }
    if (name == "coin") {
        return Draw([](Vec2 p) {
            const float r = glm::length(p);
            const float rim = glm::smoothstep(0.64f, 0.66f, r) * (1.0f - glm::smoothstep(0.72f, 0.74f, r));
            return Shade{1.0f - 0.25f * rim, Cover(Circle(p, 1.0f - kPixel))};
        });
    }
    if (name == "cross") {
        return Draw([](Vec2 p) {
            const float d = std::min(Capsule(p, {-0.65f, -0.65f}, {0.65f, 0.65f}, 0.2f),
                                     Capsule(p, {-0.65f, 0.65f}, {0.65f, -0.65f}, 0.2f));
            return Solid(d);
        });
    }
    if (name == "failureCross") {
        // The failure's cross in red, so a warm tint meant for the success picture keeps it apart.
        return Draw([](Vec2 p) {
            const float d = std::min(Capsule(p, {-0.65f, -0.65f}, {0.65f, 0.65f}, 0.2f),
                                     Capsule(p, {-0.65f, 0.65f}, {0.65f, -0.65f}, 0.2f));
            return Shade{1.0f, Cover(d), Vec3(0.9f, 0.2f, 0.22f)};
        });
    }
    if (name == "gear") {
        // Eight square-shouldered teeth around a ring with a round hole: the settings button's mark.
        return Draw([](Vec2 p) {
            const float r = glm::length(p);
            const float angle = std::atan2(p.y, p.x);
            const float tooth = glm::smoothstep(-0.25f, 0.25f, std::cos(8.0f * angle));
            const float outer = r - (0.7f + 0.25f * tooth);
            const float hole = 0.3f - r;
            return Solid(std::max(outer, hole));
        });
    }
    if (name == "hand") {
        // A white hand with a dark outline, the index finger pointing up.
        return Draw([](Vec2 p) {
            float d = RoundedBox(p - Vec2(0.05f, -0.42f), {0.42f, 0.4f}, 0.2f);    // palm
            d = std::min(d, Capsule(p, {-0.17f, -0.2f}, {-0.17f, 0.78f}, 0.15f));  // index finger
            d = std::min(d, Capsule(p, {-0.45f, -0.4f}, {-0.62f, -0.02f}, 0.13f)); // thumb
            for (float x : {0.1f, 0.32f})
                d = std::min(d, Circle(p - Vec2(x, -0.05f), 0.15f)); // folded fingers
            const float outline = 0.07f;
            const float inside = Cover(d + outline);
            return Shade{0.12f + 0.88f * inside, Cover(d)};
        });
    }
    if (auto degrees = ArrowDegrees(name)) {
        // A notched arrow head with a darker rim, turned anticlockwise from pointing right.
        const float angle = static_cast<float>(*degrees) * 3.14159265f / 180.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        return Draw([c, s](Vec2 p) {
            const Vec2 q{p.x * c + p.y * s, -p.x * s + p.y * c};
            // Tip at (0.9, 0), barbs at (-0.7, +-0.55), notched back to (-0.3, 0).
            const float side = 0.325f * (q.x - 0.9f) + 0.946f * std::abs(q.y);
            const float notch = (-0.3f - 0.727f * std::abs(q.y) - q.x) / 1.236f;
            const float d = std::max(side, notch);
            return Shade{0.55f + 0.45f * Cover(d + 0.12f), Cover(d)};
        });
    }
    return std::nullopt;
}

const char* BuiltinSpriteNames() {
    return "white, circle, softCircle, roundedBox, sunburst, coin, cross, failureCross, gear, hand, arrow0 "
           ".. "
           "arrow359";
}

} // namespace engine::gfx
