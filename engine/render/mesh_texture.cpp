/*
 * Checks embedded PNG images, keeps their bytes and shares one object among users of the same
 * image. MeshTextureShare::get looks for a live texture by key and calls makeMeshTexture only when
 * it finds none; the pixels are produced later, by decodeMeshTexture.
 */
#include "engine/render/mesh_texture.h"

#include <algorithm>
#include <memory>

#include "engine/content/png_bytes.h"

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The result depends on the order of the bytes as well as their values. Different images can still
// meet on one key, so equality is settled by comparing bytes.
std::uint64_t fnv1a(std::span<const unsigned char> bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

// The tests run from cheapest to dearest, and `out` is written only after the last one passes, so
// a refused image leaves it untouched.
bool makeMeshTexture(std::span<const unsigned char> png, MeshTexture& out, std::string& error) {
    if (png.size() < sizeof kPngSignature ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), png.begin())) {
        error = "not a PNG image";
        return false;
    }
    if (png.size() > std::size_t{64} << 20) {
        error = "an image of more than 64 MB";
        return false;
    }
    // The size from the header first, so a hostile one costs nothing to refuse.
    const std::optional<PngSize> size = readPngSize(png);
    if (!size) {
        error = "an image that does not decode (" + pngFailure() + ")";
        return false;
    }
    // A PNG header of no width or height does not read.
    if (size->exceeds(kMaxMeshTextureSide)) {
        error = "an image of " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                " pixels; at most " + std::to_string(kMaxMeshTextureSide) + " a side";
        return false;
    }
    const std::optional<PngSize> decoded = checkPngDecodes(png);
    if (!decoded) {
        error = "an image that does not decode (" + pngFailure() + ")";
        return false;
    }
    out.png.assign(png.begin(), png.end());
    out.width = decoded->width;
    out.height = decoded->height;
    out.key = fnv1a(png);
    return true;
}

std::uint64_t meshTextureKey(std::span<const unsigned char> png) {
    return fnv1a(png);
}

std::shared_ptr<const MeshTexture> MeshTextureShare::get(std::span<const unsigned char> png,
                                                         std::string& error) {
    const std::uint64_t key = fnv1a(png);
    auto it = byKey_.find(key);
    if (it != byKey_.end()) {
        // The entry may outlive its texture; lock() then gives null and the image is read anew.
        if (auto kept = it->second.lock();
            kept && std::equal(kept->png.begin(), kept->png.end(), png.begin(), png.end()))
            return kept;
    }
    auto texture = std::make_shared<MeshTexture>();
    // A failed image is not stored, so asking for it again repeats the checks and reports the
    // error again.
    if (!makeMeshTexture(png, *texture, error)) return nullptr;
    // Another image with the same key (or one let go) gives way to the newest.
    byKey_[key] = texture;
    return texture;
}

bool decodeMeshTexture(const MeshTexture& texture, std::vector<std::uint8_t>& rgba) {
    return decodePng(texture.png, {texture.width, texture.height}, rgba);
}

}  // namespace engine
