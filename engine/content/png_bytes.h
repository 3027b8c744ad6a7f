#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// What sprites and mesh textures do alike with an image kept compressed: read its size from
// the header (cheap, so a hostile size costs nothing to refuse), decode it in full only when
// it must be checked, and decode it again for a renderer, to the size that was checked.
struct PngSize {
    int width = 0;
    int height = 0;
    // Either side past `maxSide`.
    bool exceeds(int maxSide) const { return width > maxSide || height > maxSide; }
};

// The size from the header alone; none when the header does not read.
std::optional<PngSize> readPngSize(std::span<const unsigned char> bytes);

// The size from decoding the whole image (its pixels dropped); none when it does not decode.
std::optional<PngSize> checkPngDecodes(std::span<const unsigned char> bytes);

// The image as RGBA rows, the top row first, when it decodes to `size`; false (and no pixels)
// otherwise.
bool decodePng(std::span<const unsigned char> bytes, PngSize size, std::vector<std::uint8_t>& rgba);

// Why the last read or decode on this thread failed, as the decoder says ("?" when it does not).
std::string pngFailure();

}  // namespace engine
