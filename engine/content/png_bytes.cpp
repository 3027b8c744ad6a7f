/*
 * Reads image sizes and pixels from memory through stb_image. The size can come from the header
 * alone or from a full decode, and the pixels are handed out only if their size equals the one the
 * caller expects.
 */
#include "engine/content/png_bytes.h"

#include <stb_image.h>

#include <memory>

namespace engine {

namespace {

using Pixels = std::unique_ptr<stbi_uc, void (*)(void*)>;

// The buffer belongs to stb_image, so the pointer carries stbi_image_free as its deleter. Asking
// for 4 channels gives RGBA whatever the source holds.
Pixels decode(std::span<const unsigned char> bytes, PngSize& size) {
    int channels = 0;
    return Pixels(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &size.width,
                                        &size.height, &channels, 4),
                  stbi_image_free);
}

}  // namespace

std::optional<PngSize> readPngSize(std::span<const unsigned char> bytes) {
    PngSize size;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &size.width, &size.height,
                               &channels))
        return std::nullopt;
    return size;
}

std::optional<PngSize> checkPngDecodes(std::span<const unsigned char> bytes) {
    PngSize size;
    if (!decode(bytes, size)) return std::nullopt;
    return size;
}

bool decodePng(std::span<const unsigned char> bytes, PngSize size, std::vector<std::uint8_t>& rgba) {
    PngSize got;
    Pixels pixels = decode(bytes, got);
    // On failure the output is emptied, so pixels from an earlier call cannot be mistaken for this
    // image.
    if (!pixels || got.width != size.width || got.height != size.height) {
        rgba.clear();
        return false;
    }
    // Four bytes a pixel: a 2 by 3 image copies 24. The sides are widened first so the product is
    // not computed in int.
    rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(got.width) *
                                                 static_cast<std::size_t>(got.height) * 4);
    return true;
}

// The reason may be null, which a std::string cannot be built from.
std::string pngFailure() {
    return stbi_failure_reason() ? stbi_failure_reason() : "?";
}

}  // namespace engine
