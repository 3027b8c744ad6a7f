#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The built-in meshes. Sizes, in local units: cube 1 x 1 x 1; sphere 1 across; cylinder and
// capsule 1 across and 2 high (along Y); plane 10 x 10 on XZ facing +Y; quad 1 x 1 on XY
// facing -Z (towards a camera looking along +Z). All centred on the origin.
enum class MeshKind { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Content };

// "cube", "sphere", "cylinder", "capsule", "plane", "quad"; anything else is a content mesh path.
MeshKind meshKindFromName(std::string_view name);
const char* meshKindName(MeshKind k);

// Triangle lists with per-vertex normals and, for content meshes, per-vertex colours (empty:
// all white) and texture coordinates (empty: untextured; glTF's, v running down the image).
// Front faces wind counter-clockwise on screen when drawn through Camera's (left-handed)
// matrices, so the GL default front face applies.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colours;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
};

// Geometry of a built-in mesh; empty for MeshKind::Content.
MeshData buildPrimitive(MeshKind kind);

// Local bounds: centre and half extents.
struct Bounds {
    Vec3 centre{0.f};
    Vec3 extents{0.f};
};
Bounds primitiveBounds(MeshKind kind);

// Appends `mesh` transformed by `world` (normals by its inverse transpose) to `out`. Vertex
// colours are kept once either side has them (white for vertices that had none), and so are
// texture coordinates (zero for vertices that had none).
void appendTransformed(const MeshData& mesh, const Mat4& world, MeshData& out);

}  // namespace engine
