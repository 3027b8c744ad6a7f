#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/render/mesh_builder.h"

namespace engine {

// A content mesh: every triangle primitive of every node of a glTF 2.0 binary file (.glb),
// flattened into one vertex and index list in engine space, with its vertex colours
// (white where the file has none). Textures and materials are not read.
struct MeshAsset {
    std::string path;  // content-relative path ("models/sedan_body.glb")
    MeshData data;
    Bounds bounds;  // local, around every vertex
};

// Parse the bytes of a .glb; false with `error` saying what is wrong.
bool readGlb(std::span<const unsigned char> bytes, MeshAsset& out, std::string& error);

// Read a .glb file; the error names `relPath`.
std::shared_ptr<const MeshAsset> loadMeshAsset(const std::filesystem::path& file, const std::string& relPath,
                                               std::string& error);

}  // namespace engine
