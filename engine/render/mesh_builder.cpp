/*
 * Builds the geometry of the built-in meshes in code and joins meshes into larger ones. Flat faces
 * come from quad; round shapes are written as a profile, with hemisphere filling in the curved
 * parts, which lathe sweeps about Y, and disc closes flat ends. These mesh-writing helpers append
 * to the mesh they are given and offset their indices by the vertices already there, so
 * buildPrimitive can call them in turn. primitiveBounds repeats the sizes as plain numbers, so a
 * change to a shape has to be made in both places.
 */
#include "engine/render/mesh_builder.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSides = 16;  // around cylinders, spheres and capsules
constexpr int kRings = 12;  // from pole to pole of a sphere

// c is the centre and u and v are half edges, so a face measures twice their lengths. Every call
// adds four vertices of its own, because cube faces that meet at a corner need different normals
// there.
void quad(MeshData& m, Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : {c - u - v, c + u - v, c + u + v, c - u + v}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    // Wound so that the face is front-facing seen from `n` in a left-handed, Y-up space.
    if (glm::dot(glm::cross(u, v), n) < 0) {
        // For u = (0, 0, 0.5) and v = (0, 0.5, 0) the cross product is (-0.25, 0, 0): negative
        // against a normal along +X, so this order is used, and positive against -X, which takes
        // the other. Opposite cube faces can therefore pass the same u and v.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
    } else {
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
    }
}

// A surface of revolution about Y: `profile` gives (radius, height, normal radial, normal y)
// from top to bottom.
struct ProfilePoint {
    float radius, y, nr, ny;
};
void lathe(MeshData& m, const std::vector<ProfilePoint>& profile) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // One column more than there are sides: the last stands where the first does, so a row has 17
    // vertices and the indices below need no wrap-around at the seam.
    const std::uint32_t cols = kSides + 1;
    for (const auto& p : profile)
        for (int s = 0; s <= kSides; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / kSides;
            const float cx = std::sin(a), cz = std::cos(a);
            m.positions.push_back({p.radius * cx, p.y, p.radius * cz});
            m.normals.push_back(glm::normalize(Vec3{p.nr * cx, p.ny, p.nr * cz}));
        }
    // Each pair of neighbouring rows makes a band. Comparing r + 1 keeps an empty profile from
    // wrapping an unsigned subtraction.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSides); ++s) {
            // a and b lie on the upper row, c and d straight below them. With base 0, r = 1 and s
            // = 2 they are 19, 20, 36 and 37. The winding relies on the profile running downwards.
            const std::uint32_t a = base + r * cols + s, b = a + 1, c = a + cols, d = c + 1;
            for (std::uint32_t i : {a, b, c, b, d, c}) m.indices.push_back(i);
        }
}

// The rim repeats the positions of the wall it closes but carries the cap's flat normal, which
// keeps the edge sharp when lit. The two windings are mirror images, so each cap faces outwards.
void disc(MeshData& m, float y, float radius, bool up) {
    const auto centre = static_cast<std::uint32_t>(m.positions.size());
    const Vec3 n{0.f, up ? 1.f : -1.f, 0.f};
    m.positions.push_back({0.f, y, 0.f});
    m.normals.push_back(n);
    for (int s = 0; s <= kSides; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / kSides;
        m.positions.push_back({radius * std::sin(a), y, radius * std::cos(a)});
        m.normals.push_back(n);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSides); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        if (up)
            for (std::uint32_t i : {centre, b, a}) m.indices.push_back(i);
        else
            for (std::uint32_t i : {centre, a, b}) m.indices.push_back(i);
    }
}

// Hemisphere rings of radius r centred at height cy, from the pole (top or bottom) to the equator.
void hemisphere(std::vector<ProfilePoint>& out, float r, float cy, bool top) {
    const int rings = kRings / 2;
    for (int i = 0; i <= rings; ++i) {
        // Both halves come out from top to bottom, as lathe needs: the top one starts at its pole,
        // the bottom one at its equator. For the top half i = 3 of 6 gives t = 0.5 and 45 degrees,
        // so r = 0.5 yields a radius and a rise of about 0.354.
        const float t = static_cast<float>(top ? i : rings - i) / rings;  // 0 at pole, 1 at equator
        const float phi = t * kPi / 2;
        const float nr = std::sin(phi), ny = std::cos(phi) * (top ? 1.f : -1.f);
        out.push_back({r * nr, cy + r * ny, nr, ny});
    }
}

}  // namespace

// Names match exactly, case included; an empty name counts as Content too.
MeshKind meshKindFromName(std::string_view n) {
    if (n == "cube") return MeshKind::Cube;
    if (n == "sphere") return MeshKind::Sphere;
    if (n == "cylinder") return MeshKind::Cylinder;
    if (n == "capsule") return MeshKind::Capsule;
    if (n == "plane") return MeshKind::Plane;
    if (n == "quad") return MeshKind::Quad;
    return MeshKind::Content;
}

const char* meshKindName(MeshKind k) {
    switch (k) {
        case MeshKind::Cube:
            return "cube";
        case MeshKind::Sphere:
            return "sphere";
        case MeshKind::Cylinder:
            return "cylinder";
        case MeshKind::Capsule:
            return "capsule";
        case MeshKind::Plane:
            return "plane";
        case MeshKind::Quad:
            return "quad";
        case MeshKind::Content:
            break;
    }
    return "content";
}

MeshData buildPrimitive(MeshKind kind) {
    MeshData m;
    const float h = 0.5f;
    switch (kind) {
        case MeshKind::Cube:
            quad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, kRight);
            quad(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0}, -kRight);
            quad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, kUp);
            quad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, -kUp);
            quad(m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, kForward);
            quad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, -kForward);
            break;
        case MeshKind::Sphere: {
            std::vector<ProfilePoint> p;
            hemisphere(p, h, 0, true);
            p.pop_back();  // the equator once
            hemisphere(p, h, 0, false);
            lathe(m, p);
            break;
        }
        case MeshKind::Cylinder:
            lathe(m, {{h, 1.f, 1.f, 0.f}, {h, -1.f, 1.f, 0.f}});
            disc(m, 1.f, h, true);
            disc(m, -1.f, h, false);
            break;
        case MeshKind::Capsule: {
            std::vector<ProfilePoint> p;
            // Both equators stay in the profile, at y = 0.5 and y = -0.5, and the band lathe puts
            // between them is the straight wall.
            hemisphere(p, h, 0.5f, true);
            hemisphere(p, h, -0.5f, false);
            lathe(m, p);
            break;
        }
        case MeshKind::Plane:
            quad(m, {0, 0, 0}, {5.f, 0, 0}, {0, 0, 5.f}, kUp);
            break;
        case MeshKind::Quad:
            quad(m, {0, 0, 0}, {h, 0, 0}, {0, h, 0}, -kForward);
            break;
        case MeshKind::Content:
            break;
    }
    return m;
}

Bounds primitiveBounds(MeshKind kind) {
    switch (kind) {
        case MeshKind::Cube:
        case MeshKind::Sphere:
            return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
        case MeshKind::Cylinder:
        case MeshKind::Capsule:
            return {{0, 0, 0}, {0.5f, 1.f, 0.5f}};
        case MeshKind::Plane:
            return {{0, 0, 0}, {5.f, 0.f, 5.f}};
        case MeshKind::Quad:
            return {{0, 0, 0}, {0.5f, 0.5f, 0.f}};
        case MeshKind::Content:
            break;
    }
    // A content mesh has its own bounds (MeshAsset); without one it draws as a unit box.
    return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
}

void appendTransformed(const MeshData& mesh, const Mat4& world, MeshData& out) {
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    // Under a scale of (2, 1, 1) a normal along (1, 1, 0) has to become (0.5, 1, 0) to stay
    // perpendicular to its surface; the plain matrix would tilt it the wrong way.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        out.positions.push_back(Vec3(world * Vec4(mesh.positions[i], 1.f)));
        const Vec3 n = normalMatrix * mesh.normals[i];
        const float len = glm::length(n);
        // A zero normal is kept as it is, since dividing by its length would give NaN.
        out.normals.push_back(len > 0 ? n / len : n);
    }
    if (!mesh.colours.empty() || !out.colours.empty()) {
        // Vertices appended before this call may have no colours yet. If 24 plain ones are
        // followed by 3 coloured ones, the list is first filled to 24 whites, so that colour i
        // still belongs to position i.
        out.colours.resize(base, Color(1.f));
        for (std::size_t i = 0; i < mesh.positions.size(); ++i)
            out.colours.push_back(i < mesh.colours.size() ? mesh.colours[i] : Color(1.f));
    }
    if (!mesh.uvs.empty() || !out.uvs.empty()) {
        out.uvs.resize(base, Vec2(0.f));
        for (std::size_t i = 0; i < mesh.positions.size(); ++i)
            out.uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.f));
    }
    for (std::uint32_t i : mesh.indices) out.indices.push_back(base + i);
}

}  // namespace engine
