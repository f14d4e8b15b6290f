/*
 * Turns texture keys into GL texture names and owns them until the cache is destroyed. Get answers
 * from the map, and on a miss Load tries a built-in sprite first, then a PNG below the root. Each
 * failure in Load falls back to the shared white texture, made on first use.
 */
#include "engine/gfx/TextureCache.h"

#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/gfx/BuiltinSprites.h"

#include <filesystem>
#include <stb_image.h>
#include <vector>

namespace engine::gfx {

TextureCache::TextureCache(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

TextureCache::~TextureCache() {
    // Failed keys are stored with the white texture's id, so it is skipped here and deleted once
    // below.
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
    // The default minifying filter reads mipmaps; none are made here, so without this line the
    // texture would be incomplete.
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
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    const std::string name(key);
    GLuint id = Load(name);
    // A failure is stored like a success, so a bad key costs one load attempt and one log line.
    textures_.emplace(name, id);
    return id;
}

GLuint TextureCache::Load(const std::string& key) {
    if (std::optional<SpritePicture> builtin = BuiltinSprite(key))
        return Upload(builtin->width, builtin->height, builtin->rgba.data());
    std::string why;
    // "sprites/star" becomes "sprites/star.png", while "sprites/star.png" stays as it is.
    const std::string relative =
        key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0 ? key : key + ".png";
    auto path = ResolveInside(root_, relative, why);
    if (!path) {
        Log::Error("Renderer: texture '{}': {}; drawn white", key, why);
        return White();
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        Log::Error("Renderer: texture '{}' is no built-in sprite ({}) and no file {}; drawn white", key,
                   BuiltinSpriteNames(), path->string());
        return White();
    }
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1); // GL rows go upwards
    unsigned char* data = stbi_load(path->string().c_str(), &width, &height, &channels, 4);
    if (!data) {
        Log::Error("Renderer: texture '{}': cannot read {} ({}); drawn white", key, path->string(),
                   stbi_failure_reason());
        return White();
    }
    GLuint id = Upload(width, height, data);
    // TexImage2D has copied the pixels by now, so the decoded image can go.
    stbi_image_free(data);
    return id;
}

} // namespace engine::gfx
