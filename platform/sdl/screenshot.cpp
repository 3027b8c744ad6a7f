#include "platform/sdl/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/output_file.h"

namespace platform {

bool writeFramebufferPng(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to capture (the frame is empty)";
        return false;
    }
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<unsigned char> pixels(w * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, PNG rows top-down.
    const std::size_t stride = w * 3;
    std::vector<unsigned char> row(stride);
    for (std::size_t y = 0; y < h / 2; ++y) {
        unsigned char* a = pixels.data() + y * stride;
        unsigned char* b = pixels.data() + (h - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    // Encoded in memory first: the file is opened only as a regular file in a folder that
    // exists, and a failed write is an error, not a half picture that looks written.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, pixels.data(), static_cast<int>(stride))) {
        error = "cannot encode the picture for " + path;
        return false;
    }
    engine::OutputFile file;
    return file.open(path, engine::OutputFile::Mode::Truncate, error) && file.write(png, error) &&
           file.close(error);
}

}  // namespace platform
