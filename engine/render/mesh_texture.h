#pragma once
#include <cstdint>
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

// The image as RGBA rows, the top row first; false (and nothing) when it does not decode.
bool decodeMeshTexture(const MeshTexture& texture, std::vector<std::uint8_t>& rgba);

}  // namespace engine
