/*
 * Saves what GL has drawn as an image file: the pixels are read back, flipped in place and handed
 * to the PNG writer.
 */
#include "platform/sdl/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {

bool writeFramebufferPng(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to capture (the frame is empty)";
        return false;
    }
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<unsigned char> pixels(w * h * 3);
    // Rows must be packed tightly to fit the buffer: at width 5 a row takes 15 bytes, which GL's
    // default alignment of 4 would pad to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, PNG rows top-down.
    const std::size_t stride = w * 3;
    std::vector<unsigned char> row(stride);
    // With an odd height the middle row stays put: for 5 rows, 0 swaps with 4 and 1 with 3.
    for (std::size_t y = 0; y < h / 2; ++y) {
        unsigned char* a = pixels.data() + y * stride;
        unsigned char* b = pixels.data() + (h - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A failure here is not reported by itself; it shows when the write below fails.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), static_cast<int>(stride))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
