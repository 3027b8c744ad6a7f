#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_texture.h"

namespace engine {

// A content mesh: every triangle primitive of every node of a glTF 2.0 binary file (.glb),
// flattened into one vertex and index list in engine space, with its vertex colours
// (white where the file has none). Of its materials only a base colour texture is read: a
// mesh draws with at most one, an image embedded in the file, which then every primitive
// samples through its TEXCOORD_0 (the texture multiplies the vertex colours). The file is
// all there is: its buffers are its own BIN chunk or data URIs, never other files.
struct MeshAsset {
    std::string path;  // content-relative path ("models/sedan_body.glb")
    MeshData data;
    Bounds bounds;                               // local, around every vertex
    std::shared_ptr<const MeshTexture> texture;  // null: untextured (and no uvs in `data`)
};

// What one content mesh may hold, so a hostile file is refused before it costs much: node
// copies (a node listed as a child again and again multiplies everything below it), vertices
// and triangle corners after flattening, and the file's size.
constexpr std::size_t kMaxMeshInstances = 4096;
constexpr std::size_t kMaxMeshVertices = std::size_t{1} << 20;
constexpr std::size_t kMaxMeshIndices = std::size_t{3} << 20;
constexpr std::uintmax_t kMaxMeshFileBytes = std::uintmax_t{64} << 20;

// Parse the bytes of a .glb; false with `error` saying what is wrong.
// With `textures`, an embedded image already read through it is shared, not read again.
bool readGlb(std::span<const unsigned char> bytes, MeshAsset& out, std::string& error,
             MeshTextureShare* textures = nullptr);

// Read a .glb file; the error names `relPath`.
std::shared_ptr<const MeshAsset> loadMeshAsset(const std::filesystem::path& file, const std::string& relPath,
                                               std::string& error, MeshTextureShare* textures = nullptr);

}  // namespace engine
