/*
 * Turns a binary glTF file into one flat triangle mesh in the engine's left-handed space.
 * loadMeshAsset reads the bytes and readGlb parses them, picks the root nodes and hands them to
 * Flattener, which walks the node tree and appends each primitive's vertices and triangles,
 * already transformed, to shared arrays. The accessor readers below it check ranges and convert
 * the file's number formats. Failures travel up as false with a reason in the error string, and
 * the first one ends the load.
 */
#include "engine/render/mesh_asset.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <limits>
#include <vector>

namespace engine {

namespace {

// Images are never drawn: skip decoding them.
bool ignoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                 void*) {
    // True tells the loader that the image was handled, so a model with textures still loads.
    return true;
}

// One accessor's elements as floats (normalised integers scaled to 0..1), `want` components each.
bool readFloats(const tinygltf::Model& m, int index, int want, std::vector<float>& out, std::string& error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        error = "accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    const int comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (a.sparse.isSparse || a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
        error = "accessor " + std::to_string(index) + " has no plain buffer view (sparse data is not read)";
        return false;
    }
    // More components than wanted are fine: a four-component accessor read with want 3 gives the
    // first three of each element and skips the fourth.
    if (comps < want) {
        error = "accessor " + std::to_string(index) + " has " + std::to_string(comps) + " components, " +
                std::to_string(want) + " expected";
        return false;
    }
    const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) {
        error = "buffer view " + std::to_string(a.bufferView) + " names no buffer";
        return false;
    }
    const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    // The distance between element starts: the view's own stride when it has one, as with
    // interleaved vertices, or else the packed element size. It is not positive when the layout is
    // invalid.
    const int stride = a.ByteStride(view);
    if (size <= 0 || stride <= 0) {
        error = "accessor " + std::to_string(index) + " has an unknown component type";
        return false;
    }
    const std::size_t start = view.byteOffset + a.byteOffset;
    const std::size_t element = static_cast<std::size_t>(comps) * static_cast<std::size_t>(size);
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes with
    // stride 16 take 2 * 16 + 12 = 44 bytes, not 48. The range must fit both the buffer and its
    // view. An empty accessor skips the test because count - 1 would wrap around.
    if (a.count > 0 &&
        (start + (a.count - 1) * static_cast<std::size_t>(stride) + element > data.size() ||
         a.byteOffset + (a.count - 1) * static_cast<std::size_t>(stride) + element > view.byteLength)) {
        error = "accessor " + std::to_string(index) + " reads past the end of its buffer";
        return false;
    }
    // The output is tightly packed whatever the stride was, so element i starts at i * want.
    out.resize(a.count * static_cast<std::size_t>(want));
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * static_cast<std::size_t>(stride);
        for (int c = 0; c < want; ++c) {
            const unsigned char* q = p + c * size;
            float v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied rather than read through a float pointer, since the bytes in the
                    // buffer may not be aligned.
                    std::memcpy(&v, q, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // Normalised, 255 becomes 1.0; otherwise the number is kept as it is, which
                    // readIndices relies on.
                    v = a.normalized ? *q / 255.f : *q;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, q, 2);
                    v = a.normalized ? s / 65535.f : s;
                    break;
                }
                default:
                    error =
                        "accessor " + std::to_string(index) + " has a component type that is not read here";
                    return false;
            }
            out[i * static_cast<std::size_t>(want) + static_cast<std::size_t>(c)] = v;
        }
    }
    return true;
}

// Widens the index formats to 32 bits. Byte and short indices go through readFloats, as a float
// holds every integer up to 65535 exactly; 32-bit ones are copied directly. The values are not
// compared with a vertex count here; primitive does that.
bool readIndices(const tinygltf::Model& m, int index, std::vector<std::uint32_t>& out, std::string& error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        error = "index accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    // Normalised values are refused because readFloats would scale them to 0..1 and the cast back
    // would turn nearly all of them into 0.
    if (a.type != TINYGLTF_TYPE_SCALAR || a.normalized ||
        (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
        error = "index accessor " + std::to_string(index) + " is not unsigned scalars";
        return false;
    }
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        // Exact as integers: floats lose precision past 2^24.
        const tinygltf::BufferView* view =
            a.bufferView >= 0 && a.bufferView < static_cast<int>(m.bufferViews.size())
                ? &m.bufferViews[static_cast<std::size_t>(a.bufferView)]
                : nullptr;
        if (!view || a.sparse.isSparse || view->buffer < 0 ||
            view->buffer >= static_cast<int>(m.buffers.size())) {
            error = "index accessor " + std::to_string(index) + " has no plain buffer view";
            return false;
        }
        const auto& data = m.buffers[static_cast<std::size_t>(view->buffer)].data;
        // At least the 4 bytes of one index, also when ByteStride reports an invalid layout with a
        // negative number.
        const std::size_t stride = static_cast<std::size_t>(std::max(a.ByteStride(*view), 4));
        const std::size_t start = view->byteOffset + a.byteOffset;
        if (a.count > 0 && start + (a.count - 1) * stride + 4 > data.size()) {
            error = "index accessor " + std::to_string(index) + " reads past the end of its buffer";
            return false;
        }
        out.resize(a.count);
        for (std::size_t i = 0; i < a.count; ++i) std::memcpy(&out[i], data.data() + start + i * stride, 4);
        return true;
    }
    std::vector<float> f;
    if (!readFloats(m, index, 1, f, error)) return false;
    out.resize(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) out[i] = static_cast<std::uint32_t>(f[i]);
    return true;
}

// A node's transform relative to its parent, from either form glTF allows. A full matrix wins;
// otherwise the parts are combined, and a part that is absent or has the wrong number of values
// counts as identity.
Mat4 nodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        // glTF stores matrices column by column and glm indexes the column first, so element 12
        // goes to m[3][0], the x of the translation.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = static_cast<float>(n.matrix[static_cast<std::size_t>(c * 4 + r)]);
        return m;
    }
    // Multiplied in the order translation, rotation, scale, so a point is scaled first and moved
    // last. Another order would let the scale stretch the offset.
    Mat4 m(1.f);
    if (n.translation.size() == 3)
        m = glm::translate(m, Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                   static_cast<float>(n.translation[2])));
    // glTF writes a quaternion as x, y, z, w, while the constructor takes w first.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                 static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3)
        m = glm::scale(m, Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                               static_cast<float>(n.scale[2])));
    return m;
}

// Walks nodes and appends their geometry to one MeshData. It holds only references, so the model,
// the output and the error string must outlive it. After a failure the output keeps what earlier
// primitives added.
class Flattener {
  public:
    Flattener(const tinygltf::Model& m, MeshData& out, std::string& error)
        : m_(m), out_(out), error_(error) {}

    // Handles a node, then its children, and stops at the first error. The depth limit also ends a
    // walk through a file whose nodes contain each other, which would otherwise recurse without
    // end. Roots start at depth 0.
    bool node(int index, const Mat4& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(m_.nodes.size()) || depth > 64) {
            error_ = "node " + std::to_string(index) + " does not exist or nests too deep";
            return false;
        }
        const tinygltf::Node& n = m_.nodes[static_cast<std::size_t>(index)];
        // The parent's transform is applied after the node's own, so the result maps mesh
        // coordinates to the scene.
        const Mat4 world = parent * nodeMatrix(n);
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(m_.meshes.size())) {
                error_ = "node " + std::to_string(index) + " names mesh " + std::to_string(n.mesh) +
                         ", which does not exist";
                return false;
            }
            // A mesh named by several nodes is appended once for each, with that node's transform
            // baked into the vertices.
            for (const auto& p : m_.meshes[static_cast<std::size_t>(n.mesh)].primitives)
                if (!primitive(p, world)) return false;
        }
        for (int child : n.children)
            if (!node(child, world, depth + 1)) return false;
        return true;
    }

  private:
    // Reads and checks the whole primitive before appending anything, so a bad one leaves no
    // half-written vertices. Modes other than plain triangle lists, strips and fans included, are
    // passed over and count as success.
    bool primitive(const tinygltf::Primitive& p, const Mat4& world) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) return true;  // points and lines are not drawn
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) {
            error_ = "a primitive has no POSITION";
            return false;
        }
        std::vector<float> positions, normals, colours;
        if (!readFloats(m_, pos->second, 3, positions, error_)) return false;
        // The number of vertices, which the other attributes and the indices are checked against.
        const std::size_t count = positions.size() / 3;
        if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
            if (!readFloats(m_, it->second, 3, normals, error_)) return false;
        }
        if (auto it = p.attributes.find("COLOR_0"); it != p.attributes.end()) {
            // Its shape picks RGB or RGBA; a missing accessor is readFloats' error.
            const bool known = it->second >= 0 && it->second < static_cast<int>(m_.accessors.size());
            const int want =
                known && m_.accessors[static_cast<std::size_t>(it->second)].type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
            if (!readFloats(m_, it->second, want, colours, error_)) return false;
            if (want == 3) {
                // RGB colours are widened to RGBA with alpha 1, so the vertex loop below can step
                // by four in both cases.
                std::vector<float> rgba;
                rgba.reserve(count * 4);
                for (std::size_t i = 0; i + 2 < colours.size(); i += 3)
                    rgba.insert(rgba.end(), {colours[i], colours[i + 1], colours[i + 2], 1.f});
                colours = std::move(rgba);
            }
        }
        std::vector<std::uint32_t> indices;
        if (p.indices >= 0) {
            if (!readIndices(m_, p.indices, indices, error_)) return false;
        } else {
            // Without indices each three vertices in a row form a triangle; numbering them 0, 1, 2
            // and so on lets the rest treat both kinds alike.
            indices.resize(count);
            for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint32_t>(i);
        }
        // Missing normals or colours are allowed and filled in below. Present ones must match the
        // vertex count, because the vertex loop reads them by the same index.
        if (normals.size() != positions.size() || (!colours.empty() && colours.size() != count * 4)) {
            if (normals.size() != positions.size() && !normals.empty()) {
                error_ = "a primitive's NORMAL and POSITION counts differ";
                return false;
            }
            if (!colours.empty() && colours.size() != count * 4) {
                error_ = "a primitive's COLOR_0 and POSITION counts differ";
                return false;
            }
        }
        // Checked up front because faceNormals and the users of the mesh index the vertex arrays
        // with these numbers.
        for (std::uint32_t i : indices)
            if (i >= count) {
                error_ = "a primitive's index " + std::to_string(i) + " is past its " +
                         std::to_string(count) + " vertices";
                return false;
            }

        // glTF is right-handed with its front along +Z; mirroring X puts that front along our
        // +Z with its right side on our +X, and keeps the winding front-facing.
        const Mat4 toEngine = glm::scale(Mat4(1.f), Vec3(-1.f, 1.f, 1.f)) * world;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale:
        // with x scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0) before the mirroring. The
        // length changes, hence the division further down.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toEngine)));
        // A node transform that mirrors once more turns the faces inside out: undo it.
        const bool flip = glm::determinant(glm::mat3(world)) < 0;
        // Indices count from zero within a primitive, so they are shifted past the vertices
        // already there: after 24 vertices, index 3 becomes 27. It must be taken before the loop
        // adds any.
        const auto base = static_cast<std::uint32_t>(out_.positions.size());
        for (std::size_t i = 0; i < count; ++i) {
            const Vec3 v(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]);
            out_.positions.push_back(Vec3(toEngine * Vec4(v, 1.f)));
            // Straight up stands in for a missing or zero-length normal. When the file has none,
            // faceNormals replaces it for vertices that belong to a triangle with an area.
            Vec3 n(0.f, 1.f, 0.f);
            if (!normals.empty()) {
                n = normalMatrix * Vec3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
                const float len = glm::length(n);
                n = len > 0 ? n / len : Vec3(0.f, 1.f, 0.f);
            }
            out_.normals.push_back(n);
            out_.colours.push_back(colours.empty() ? Color(1.f)
                                                   : Color(colours[i * 4], colours[i * 4 + 1],
                                                           colours[i * 4 + 2], colours[i * 4 + 3]));
        }
        const std::size_t firstTriangle = out_.indices.size();
        // Leftover indices that do not fill a triangle are dropped: 7 indices give 2 triangles.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
            out_.indices.push_back(base + a);
            // Swapping the last two corners reverses the winding.
            out_.indices.push_back(base + (flip ? c : b));
            out_.indices.push_back(base + (flip ? b : c));
        }
        // Has to follow the loop above, since it works on the appended triangles and their
        // transformed positions; firstTriangle keeps it off earlier primitives.
        if (normals.empty()) faceNormals(firstTriangle);
        return true;
    }

    // Without normals in the file: flat normals from the triangles (a shared vertex takes the last).
    void faceNormals(std::size_t first) {
        for (std::size_t t = first; t + 2 < out_.indices.size(); t += 3) {
            const Vec3 a = out_.positions[out_.indices[t]], b = out_.positions[out_.indices[t + 1]],
                       c = out_.positions[out_.indices[t + 2]];
            // Our front faces wind so that this cross product points inwards.
            Vec3 n = -glm::cross(b - a, c - a);
            const float len = glm::length(n);
            // A triangle without area has no direction; its corners keep the normal they had
            // instead of being divided by zero.
            if (len <= 0) continue;
            for (std::size_t k = 0; k < 3; ++k) out_.normals[out_.indices[t + k]] = n / len;
        }
    }

    const tinygltf::Model& m_;
    MeshData& out_;
    std::string& error_;
};

}  // namespace

// On failure out.data may be partly filled and the bounds are not set, so out is of use only after
// true. The path is left to the caller.
bool readGlb(std::span<const unsigned char> bytes, MeshAsset& out, std::string& error) {
    // A binary glTF header is 12 bytes long: the four letters, a version and a length. The size
    // test comes first so that memcmp has bytes to read.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        error = "not a binary glTF file (no glTF header)";
        return false;
    }
    // The loader takes the size as unsigned int, and the cast below would cut a larger one short.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
        error = "file too large";
        return false;
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&ignoreImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()))) {
        // Line breaks and spaces at the end of the loader's message are trimmed, so it can be put
        // into a single report line.
        error = err.empty() ? "not a readable glTF binary" : err;
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return false;
    }
    // Cleared first because Flattener only appends; a reused asset would otherwise keep its old
    // triangles.
    out.data = {};
    Flattener flat(model, out.data, error);
    // The default scene's nodes; a file without scenes has every root node drawn.
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A default scene that is not given or out of range falls back to the first one.
        const std::size_t s =
            model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
                ? static_cast<std::size_t>(model.defaultScene)
                : 0;
        roots = model.scenes[s].nodes;
    } else {
        // A root is a node that no other node lists as its child, so each one named as a child is
        // marked first. Child numbers out of range are passed over here; the walk reports them
        // when it reaches them.
        std::vector<bool> child(model.nodes.size(), false);
        for (const auto& n : model.nodes)
            for (int c : n.children)
                if (c >= 0 && c < static_cast<int>(child.size())) child[static_cast<std::size_t>(c)] = true;
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots)
        if (!flat.node(r, Mat4(1.f), 0)) return false;
    // Also reached when there are no root nodes or when every primitive was passed over. Beyond
    // this point there is at least one vertex, which the bounds need.
    if (out.data.indices.empty()) {
        error = "the file holds no triangles";
        return false;
    }
    // Starts inside out, with the lowest corner at the highest value, so the first vertex sets
    // both.
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : out.data.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Stored as centre and half size: x from -1 to 3 gives centre 1 and half size 2.
    out.bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    return true;
}

// Returns null with a reason that starts with relPath when the file cannot be opened or parsed; on
// success error is left untouched. relPath serves only as the asset's name and in messages, while
// file is what gets opened.
std::shared_ptr<const MeshAsset> loadMeshAsset(const std::filesystem::path& file, const std::string& relPath,
                                               std::string& error) {
    // Binary mode, since translating line endings would damage the data on platforms that do so.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = relPath + ": cannot be read";
        return nullptr;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    auto mesh = std::make_shared<MeshAsset>();
    mesh->path = relPath;
    // A separate string, so the path can be put in front of the reason.
    std::string why;
    if (!readGlb(bytes, *mesh, why)) {
        error = relPath + ": " + why;
        return nullptr;
    }
    return mesh;
}

}  // namespace engine
