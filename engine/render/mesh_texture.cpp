#include "engine/render/mesh_texture.h"

#include <stb_image.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint64_t fnv1a(std::span<const unsigned char> bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

using Pixels = std::unique_ptr<stbi_uc, void (*)(void*)>;

Pixels decode(std::span<const unsigned char> png, int& w, int& h) {
    int channels = 0;
    return Pixels(stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4),
                  stbi_image_free);
}

}  // namespace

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
    int w = 0, h = 0, channels = 0;
    // The size from the header first, so a hostile one costs nothing to refuse.
    if (!stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels)) {
        error = std::string("an image that does not decode (") +
                (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
        return false;
    }
    if (w < 1 || h < 1 || w > kMaxMeshTextureSide || h > kMaxMeshTextureSide) {
        error = "an image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels; at most " +
                std::to_string(kMaxMeshTextureSide) + " a side";
        return false;
    }
    if (!decode(png, w, h)) {
        error = std::string("an image that does not decode (") +
                (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
        return false;
    }
    out.png.assign(png.begin(), png.end());
    out.width = w;
    out.height = h;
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
        if (auto kept = it->second.lock();
            kept && std::equal(kept->png.begin(), kept->png.end(), png.begin(), png.end()))
            return kept;
    }
    auto texture = std::make_shared<MeshTexture>();
    if (!makeMeshTexture(png, *texture, error)) return nullptr;
    // Another image with the same key (or one let go) gives way to the newest.
    byKey_[key] = texture;
    return texture;
}

bool decodeMeshTexture(const MeshTexture& texture, std::vector<std::uint8_t>& rgba) {
    rgba.clear();
    int w = 0, h = 0;
    Pixels pixels = decode(texture.png, w, h);
    if (!pixels || w != texture.width || h != texture.height) return false;
    rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return true;
}

}  // namespace engine
