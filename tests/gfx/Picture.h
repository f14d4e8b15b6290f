#pragma once
// A PNG read back as rows of RGB bytes, top row first, for tests that judge a screenshot's pixels.
#include <cstddef>
#include <stb_image.h>
#include <string>
#include <vector>

namespace gfxtest {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    3];
    }
};

// An empty picture when the file cannot be read.
inline Picture Load(const std::string& path) {
    Picture picture;
    int channels = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!data) return picture;
    picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width * picture.height * 3));
    stbi_image_free(data);
    return picture;
}

} // namespace gfxtest
