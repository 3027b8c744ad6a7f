// Any bytes as a .glb: a mesh within the bounds (vertices, triangle corners), at finite
// positions, whose indices stay inside its vertices, with a texture that decodes; or an error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/mesh_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::MeshAsset mesh;
    std::string error;
    if (!engine::readGlb(std::span<const unsigned char>(data, size), mesh, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const size_t vertices = mesh.data.positions.size();
    if (vertices > engine::kMaxMeshVertices || mesh.data.indices.size() > engine::kMaxMeshIndices)
        __builtin_trap();
    if (mesh.data.normals.size() != vertices || mesh.data.colours.size() != vertices) __builtin_trap();
    // Texture coordinates come with a texture, one a vertex, and the texture decodes as it did.
    if (mesh.data.uvs.size() != (mesh.texture ? vertices : 0)) __builtin_trap();
    if (mesh.texture) {
        std::vector<std::uint8_t> rgba;
        if (!engine::decodeMeshTexture(*mesh.texture, rgba) ||
            rgba.size() !=
                static_cast<size_t>(mesh.texture->width) * static_cast<size_t>(mesh.texture->height) * 4)
            __builtin_trap();
    }
    for (const auto& p : mesh.data.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) __builtin_trap();
    for (auto i : mesh.data.indices)
        if (static_cast<size_t>(i) >= vertices) __builtin_trap();
    return 0;
}
