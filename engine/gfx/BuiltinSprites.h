#pragma once
// Sprites drawn by code, so interface data can name common shapes without image files: "white",
// "circle", "softCircle", "roundedBox" (or "rounded_box"), "sunburst", "coin", "cross" and "hand" (a
// pointing hand for tutorials). White shapes on transparency, greyed inside for detail; an image's
// colour tints them.
#include <optional>
#include <string_view>
#include <vector>

namespace engine::gfx {

struct SpritePicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // bottom row first, as GL takes it
};

// The picture of a built-in sprite, or none for a name that is not one.
std::optional<SpritePicture> BuiltinSprite(std::string_view name);
// "white, circle, ...", for error lines.
const char* BuiltinSpriteNames();

} // namespace engine::gfx
