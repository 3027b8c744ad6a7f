// Any bytes as a .glb: a mesh whose indices stay inside its vertices, or an error.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/mesh_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::MeshAsset mesh;
    std::string error;
    if (!engine::readGlb(std::span<const unsigned char>(data, size), mesh, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const size_t vertices = mesh.data.positions.size();
    for (auto i : mesh.data.indices)
        if (static_cast<size_t>(i) >= vertices) __builtin_trap();
    return 0;
}
