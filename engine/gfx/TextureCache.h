#pragma once
// Textures by key: the built-in sprites (BuiltinSprites.h) and PNG files below the assets directory
// ("sprites/star" or "sprites/star.png"). A key that cannot be loaded is reported once and draws white.
#include "engine/gfx/Gl.h"

#include <string>
#include <string_view>
#include <map>

namespace engine::gfx {

class TextureCache {
public:
    explicit TextureCache(std::string assetsRoot);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of that key; the white texture for an empty key or one that failed.
    GLuint Get(std::string_view key);
    GLuint White();

private:
    GLuint Load(const std::string& key);
    static GLuint Upload(int width, int height, const unsigned char* rgba);

    std::string root_;
    std::map<std::string, GLuint, std::less<>> textures_; // looked up by view: no string made a frame
    GLuint white_ = 0;
};

} // namespace engine::gfx
