#include "engine/gfx/TextureCache.h"

#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

#include <cmath>
#include <stb_image.h>
#include <vector>

namespace engine::gfx {
namespace {

constexpr int kBuiltinSize = 128;

// A picture of kBuiltinSize² pixels, white with the alpha the shape gives each pixel centre (-1..1).
template <class Shape> std::vector<unsigned char> Picture(Shape alphaAt) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kBuiltinSize * kBuiltinSize * 4), 255);
    for (int y = 0; y < kBuiltinSize; ++y) {
        for (int x = 0; x < kBuiltinSize; ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f) / kBuiltinSize * 2.0f - 1.0f,
                         (static_cast<float>(y) + 0.5f) / kBuiltinSize * 2.0f - 1.0f};
            const float a = math::Clamp01(alphaAt(p));
            rgba[static_cast<std::size_t>((y * kBuiltinSize + x) * 4 + 3)] = static_cast<unsigned char>(a * 255.0f + 0.5f);
        }
    }
    return rgba;
}

// Alpha 1 inside, 0 outside, across a rim `edge` wide (in -1..1 units) around the distance 0 line.
float Edge(float signedDistance, float edge) { return math::Clamp01(0.5f - signedDistance / edge); }

} // namespace

TextureCache::TextureCache(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

TextureCache::~TextureCache() {
    for (auto& [key, id] : textures_)
        if (id != white_) gl.DeleteTextures(1, &id);
    if (white_) gl.DeleteTextures(1, &white_);
}

GLuint TextureCache::Upload(int width, int height, const unsigned char* rgba) {
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint TextureCache::White() {
    if (!white_) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white_ = Upload(1, 1, pixel);
    }
    return white_;
}

GLuint TextureCache::Get(std::string_view key) {
    if (key.empty()) return White();
    auto it = textures_.find(std::string(key));
    if (it != textures_.end()) return it->second;
    const std::string name(key);
    GLuint id = Load(name);
    textures_.emplace(name, id);
    return id;
}

GLuint TextureCache::Load(const std::string& key) {
    const float pixel = 2.0f / kBuiltinSize;
    if (key == "Builtin/White") return White();
    if (key == "Builtin/Circle") {
        auto p = Picture([&](Vec2 q) { return Edge(glm::length(q) - 1.0f + pixel, 2.0f * pixel); });
        return Upload(kBuiltinSize, kBuiltinSize, p.data());
    }
    if (key == "Builtin/SoftCircle") {
        auto p = Picture([](Vec2 q) { return 1.0f - glm::smoothstep(0.0f, 1.0f, glm::length(q)); });
        return Upload(kBuiltinSize, kBuiltinSize, p.data());
    }
    if (key == "Builtin/RoundedRect") {
        auto p = Picture([&](Vec2 q) {
            const float r = 0.35f;
            const Vec2 d = glm::max(glm::abs(q) - Vec2(1.0f - r), Vec2(0.0f));
            return Edge(glm::length(d) - r + pixel, 2.0f * pixel);
        });
        return Upload(kBuiltinSize, kBuiltinSize, p.data());
    }
    std::string why;
    const std::string relative = key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0 ? key : key + ".png";
    auto path = ResolveInside(root_, relative, why);
    if (!path) {
        Log::Error("Renderer: texture '{}': {}; drawn white", key, why);
        return White();
    }
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1); // GL rows go upwards
    unsigned char* data = stbi_load(path->string().c_str(), &width, &height, &channels, 4);
    if (!data) {
        Log::Error("Renderer: texture '{}': cannot read {} ({}); drawn white", key, path->string(), stbi_failure_reason());
        return White();
    }
    GLuint id = Upload(width, height, data);
    stbi_image_free(data);
    return id;
}

} // namespace engine::gfx
