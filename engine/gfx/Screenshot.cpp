/*
 * Copies the window's pixels into memory and encodes such pixels as a PNG. ReadFramebuffer returns
 * the tightly packed layout WritePng takes; only the former touches GL, so writing can happen
 * later, without a context.
 */
#include "engine/gfx/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/gfx/Gl.h"

#include <cstring>
#include <stb_image_write.h>

namespace engine::gfx {

std::vector<unsigned char> ReadFramebuffer(int width, int height) {
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    // Framebuffer 0 stays bound afterwards and the pack alignment stays 1; a caller drawing into
    // another target must bind it again.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows go upwards; pictures go downwards.
    std::vector<unsigned char> scratch(row);
    // With an odd height the middle row stays put: of 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = pixels.data() + static_cast<std::size_t>(y) * row;
        unsigned char* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(scratch.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, scratch.data(), row);
    }
    // Blending can leave alpha below 255 in the surface, which would make the picture see-through.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    // Guards the reads in the loop below; a buffer larger than needed passes and its tail is
    // ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("Screenshot {}: no picture to write ({} x {})", path, width, height);
        return false;
    }
    // The frame is opaque: three channels make a smaller file.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        Log::Error("Screenshot {}: cannot write the file", path);
        return false;
    }
    return true;
}

} // namespace engine::gfx
