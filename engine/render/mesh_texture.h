#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The base colour image of a content mesh, kept as the PNG it came in (a few kilobytes, where
// its pixels would be hundreds) and decoded when a renderer uploads it. Meshes that embed the
// same image bytes share one `key`, so a renderer keeps one texture for all of them.
struct MeshTexture {
    std::vector<unsigned char> png;
    int width = 0;
    int height = 0;
    std::uint64_t key = 0;
};

// Sides past this are refused: no mesh of ours needs more, and a hostile header may not make
// a renderer allocate much.
constexpr int kMaxMeshTextureSide = 2048;

// Checks that `png` decodes (fully: a broken body is found here, not at upload) and keeps it;
// false with `error` saying what is wrong.
bool makeMeshTexture(std::span<const unsigned char> png, MeshTexture& out, std::string& error);

// The key of an image's bytes (what MeshTexture::key holds).
std::uint64_t meshTextureKey(std::span<const unsigned char> png);

// The textures one mesh loader has read, by key, so meshes that embed the same image share
// one object and only the first decodes it to check it. Held weakly: an image no mesh uses
// any more is let go.
class MeshTextureShare {
  public:
    // The texture of `png`: one already read with the same bytes, or a newly checked one;
    // null with `error` as makeMeshTexture says.
    std::shared_ptr<const MeshTexture> get(std::span<const unsigned char> png, std::string& error);

  private:
    std::map<std::uint64_t, std::weak_ptr<const MeshTexture>> byKey_;
};

// The image as RGBA rows, the top row first; false (and nothing) when it does not decode.
bool decodeMeshTexture(const MeshTexture& texture, std::vector<std::uint8_t>& rgba);

}  // namespace engine
