/*
 * Writes an RGB8 picture as a PNG through stb_image_write, and throws if that fails.
 */
#include "picture.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace demo {

void SavePng(const std::filesystem::path& path, const Picture& picture) {
    constexpr int kUndenoised = 2;
    // The stride stays at the full 3840 bytes while 1278 pixels are written, which trims each row
    // without a copy.
    if (stbi_write_png(path.string().c_str(), kWidth - kUndenoised, kHeight - kUndenoised, 3,
                       picture.data(), 3 * kWidth) == 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace demo
