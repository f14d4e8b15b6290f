#pragma once
// Pictures of the drawn frame: read back the current surface and write it as a PNG.
#include <string>
#include <vector>

namespace engine::gfx {

// The RGBA pixels of the surface just drawn (before it is shown), top row first, fully opaque.
std::vector<unsigned char> ReadFramebuffer(int width, int height);
// Writes top-row-first RGBA pixels as a PNG; false with an error line naming the file.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

} // namespace engine::gfx
