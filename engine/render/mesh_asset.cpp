/*
 * Turns the bytes of a .glb into one flat mesh in engine space, with its bounds and at most one
 * texture. Control runs from loadMeshAsset through readGlb to flatten, which walks the node tree
 * with a Flattener. Each triangle primitive met on the way is checked, read into temporary arrays,
 * transformed and appended to the shared output. Failure travels back as false or null with the
 * reason in `error`, and readGlb then clears the half-built data. The image is read after the
 * geometry, once the walk has shown which one the primitives share.
 */
#include "engine/render/mesh_asset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <new>
#include <vector>

#include "engine/render/glb_document.h"

namespace engine {

namespace {

constexpr int kFloat = 5126, kUnsignedByte = 5121, kUnsignedShort = 5123, kUnsignedInt = 5125;

// Where accessor `index` reads: its view's bytes, the byte stride and one element's size;
// false when it has no plain view or reads past the view.
struct Reach {
    // Points into the document's buffer, not at a copy, so it is valid no longer than that buffer.
    const unsigned char* first = nullptr;
    // `stride` leads from one element to the next, `element` is the bytes read at each; they
    // differ when attributes are interleaved.
    std::size_t stride = 0, element = 0;
};

// `index` must already be a valid accessor index, as the document reader leaves it; it is not
// tested again here. `what` merely words the error.
bool reach(const GltfDocument& d, int index, const char* what, Reach& out, std::string& error) {
    const GltfAccessor& a = d.accessors[static_cast<std::size_t>(index)];
    const std::string name = std::string(what) + " " + std::to_string(index);
    if (a.sparse || a.bufferView < 0) {
        error = name + " has no plain buffer view (sparse data is not read)";
        return false;
    }
    const int size = gltfComponentSize(a.componentType);
    if (size <= 0) {
        error = name + " has an unknown component type";
        return false;
    }
    const GltfBufferView& view = d.bufferViews[static_cast<std::size_t>(a.bufferView)];
    out.element = static_cast<std::size_t>(a.components) * static_cast<std::size_t>(size);
    // The range check below counts full strides up to the last element and then just that
    // element's own size. Three VEC3 floats at stride 32 need 2 * 32 + 12 = 76 bytes, not 96, so
    // an interleaved view may end right after its last element.
    out.stride = view.byteStride ? static_cast<std::size_t>(view.byteStride) : out.element;
    // Offsets and counts are below 2^32 and strides below 256: these sums cannot overflow.
    if (a.count > 0 && a.byteOffset + (a.count - 1) * out.stride + out.element > view.byteLength) {
        error = name + " reads past the end of its buffer view";
        return false;
    }
    out.first = d.buffers[static_cast<std::size_t>(view.buffer)].data() + view.byteOffset + a.byteOffset;
    return true;
}

// One accessor's elements as floats (normalised integers scaled to 0..1), `want` components each.
bool readFloats(const GltfDocument& d, int index, int want, std::vector<float>& out, std::string& error) {
    const GltfAccessor& a = d.accessors[static_cast<std::size_t>(index)];
    // An accessor with more components than wanted is accepted and its leading ones are read; the
    // stride still steps over the rest.
    if (a.components < want) {
        error = "accessor " + std::to_string(index) + " has " + std::to_string(a.components) +
                " components, " + std::to_string(want) + " expected";
        return false;
    }
    if (a.componentType != kFloat && a.componentType != kUnsignedByte && a.componentType != kUnsignedShort) {
        error = "accessor " + std::to_string(index) + " has a component type that is not read here";
        return false;
    }
    // The range is checked before the output is sized, so a count that the view cannot back never
    // leads to an allocation.
    Reach r;
    if (!reach(d, index, "accessor", r, error)) return false;
    const std::size_t size = static_cast<std::size_t>(gltfComponentSize(a.componentType));
    out.resize(a.count * static_cast<std::size_t>(want));
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = r.first + i * r.stride;
        for (std::size_t c = 0; c < static_cast<std::size_t>(want); ++c) {
            const unsigned char* q = p + c * size;
            float v = 0;
            if (a.componentType == kFloat) {
                // Copied rather than read through a cast pointer, because an offset into the
                // file's bytes need not be aligned for a float.
                std::memcpy(&v, q, 4);
            } else if (a.componentType == kUnsignedByte) {
                // A byte of 51 gives 0.2 when normalised and 51.0 otherwise.
                v = a.normalized ? *q / 255.f : *q;
            } else {
                std::uint16_t s;
                std::memcpy(&s, q, 2);
                v = a.normalized ? s / 65535.f : s;
            }
            out[i * static_cast<std::size_t>(want) + c] = v;
        }
    }
    return true;
}

// Widens indices of one, two or four bytes to 32 bits. Their values are not compared with a vertex
// count here; primitive() does that, since it knows the count.
bool readIndices(const GltfDocument& d, int index, std::vector<std::uint32_t>& out, std::string& error) {
    const GltfAccessor& a = d.accessors[static_cast<std::size_t>(index)];
    if (a.components != 1 || a.normalized ||
        (a.componentType != kUnsignedByte && a.componentType != kUnsignedShort &&
         a.componentType != kUnsignedInt)) {
        error = "index accessor " + std::to_string(index) + " is not unsigned scalars";
        return false;
    }
    Reach r;
    if (!reach(d, index, "index accessor", r, error)) return false;
    out.resize(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = r.first + i * r.stride;
        if (a.componentType == kUnsignedInt) {
            std::memcpy(&out[i], p, 4);
        } else if (a.componentType == kUnsignedShort) {
            std::uint16_t s;
            std::memcpy(&s, p, 2);
            out[i] = s;
        } else {
            out[i] = *p;
        }
    }
    return true;
}

// A node gives either a full matrix or separate parts. Absent parts are skipped, so a node with
// none of them yields the identity.
Mat4 nodeMatrix(const GltfNode& n) {
    if (n.matrix.size() == 16) {
        // glTF stores matrices column by column and glm indexes the column first, so the numbers
        // go over without transposing: entry 12 lands in m[3][0], the X translation.
        Mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = static_cast<float>(n.matrix[static_cast<std::size_t>(c * 4 + r)]);
        return m;
    }
    // Builds translation * rotation * scale, so a vertex is scaled first, then rotated, then
    // moved. Another order would let the scale stretch the translation.
    Mat4 m(1.f);
    if (n.translation.size() == 3)
        m = glm::translate(m, Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                   static_cast<float>(n.translation[2])));
    // glTF lists a quaternion as x, y, z, w while this constructor takes w first, hence element 3
    // leads.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                 static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3)
        m = glm::scale(m, Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                               static_cast<float>(n.scale[2])));
    return m;
}

// Appends the primitives of a node tree to one MeshData. One instance must serve all roots of a
// file, because the copy count, the shared image and the size bounds run across them. After a
// failure the output may hold part of the mesh, and the caller has to discard it.
class Flattener {
  public:
    Flattener(const GltfDocument& d, MeshData& out, std::string& error) : d_(d), out_(out), error_(error) {}

    // Visits the node's own mesh first, then its children depth first. A false from anywhere below
    // ends the whole walk, with `error_` already set. Roots start at depth 0, and the depth bound
    // also stops a chain of children that leads back to itself.
    bool node(int index, const Mat4& parent, int depth) {
        if (depth > 64) {
            error_ = "node " + std::to_string(index) + " nests more than 64 levels deep";
            return false;
        }
        // A node listed as a child many times over is drawn that many times: bound the copies
        // here, before any of them costs memory.
        if (++instances_ > kMaxMeshInstances) {
            error_ = "more than " + std::to_string(kMaxMeshInstances) +
                     " node copies (nodes are listed as children too many times over)";
            return false;
        }
        const GltfNode& n = d_.nodes[static_cast<std::size_t>(index)];
        // The parent stands on the left, so a vertex passes through the node's own transform
        // before its ancestors'.
        const Mat4 world = parent * nodeMatrix(n);
        if (n.mesh >= 0)
            for (const auto& p : d_.meshes[static_cast<std::size_t>(n.mesh)])
                if (!primitive(p, world)) return false;
        for (int child : n.children)
            if (!node(child, world, depth + 1)) return false;
        return true;
    }

    // The image every primitive samples: -1 for none, kNoPrimitiveYet before the first.
    static constexpr int kNoPrimitiveYet = -2;
    // Meaningful once the walk is over. Both negative results mean that there is no image to load.
    int image() const { return image_; }

  private:
    // Differs from -1 and kNoPrimitiveYet so that a failure is not taken for an untextured
    // primitive or for the initial state.
    static constexpr int kBadImage = -3;

    // The image a primitive's material samples (-1: none), or kBadImage with the error set.
    int imageOf(const GltfPrimitive& p) {
        if (p.material < 0) return -1;
        const int texture = d_.materials[static_cast<std::size_t>(p.material)].baseColorTexture;
        if (texture < 0) return -1;
        const int source = d_.textures[static_cast<std::size_t>(texture)].source;
        // Having no material or no base colour texture is a normal untextured case, but a texture
        // without an image is an error.
        if (source < 0) {
            error_ = "texture " + std::to_string(texture) + " names no image (source)";
            return kBadImage;
        }
        return source;
    }

    std::size_t countOf(int accessor) const {
        return static_cast<std::size_t>(d_.accessors[static_cast<std::size_t>(accessor)].count);
    }

    // Works in three stages: compare counts and the image, read into local arrays, then append to
    // the output. An empty or oversized primitive thus meets the checks before its data is
    // touched.
    bool primitive(const GltfPrimitive& p, const Mat4& world) {
        // Returning true lets the walk go on. As this comes before the image check, a skipped
        // primitive has no say in which texture the mesh uses.
        if (p.mode != 4) return true;  // points, lines and strips are not drawn
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) {
            error_ = "a primitive has no POSITION";
            return false;
        }
        // Sizes first, from the accessors alone: nothing is read for a primitive over the bounds.
        const std::size_t count = countOf(pos->second);
        const auto normal = p.attributes.find("NORMAL"), colour = p.attributes.find("COLOR_0");
        if (normal != p.attributes.end() && countOf(normal->second) != count) {
            error_ = "a primitive's NORMAL and POSITION counts differ";
            return false;
        }
        if (colour != p.attributes.end() && countOf(colour->second) != count) {
            error_ = "a primitive's COLOR_0 and POSITION counts differ";
            return false;
        }
        const int image = imageOf(p);
        if (image == kBadImage) return false;
        // The first triangle primitive settles the image, even if that is -1, and later ones must
        // match it. That is why "not settled" needs a value of its own.
        if (image_ == kNoPrimitiveYet) {
            image_ = image;
        } else if (image != image_) {
            // With -1 against 2 one side is untextured and the first message fits; with 1 against
            // 2 both are textured and the second does.
            error_ = image_ < 0 || image < 0 ? "primitives with and without a texture (a mesh draws with one)"
                                             : "primitives with different textures (a mesh draws with one)";
            return false;
        }
        const auto uv = p.attributes.find("TEXCOORD_0");
        if (image >= 0 && uv == p.attributes.end()) {
            error_ = "a textured primitive has no TEXCOORD_0";
            return false;
        }
        if (image >= 0 && countOf(uv->second) != count) {
            error_ = "a primitive's TEXCOORD_0 and POSITION counts differ";
            return false;
        }
        // Without an index accessor the vertices are taken in order, so each one is a corner.
        const std::size_t indexCount = p.indices >= 0 ? countOf(p.indices) : count;
        // Compares with the room left instead of adding, so a huge count cannot wrap the sum. The
        // subtraction cannot wrap either, since this check precedes each append. With a bound of
        // 100 and 90 held, 10 more pass and 11 fail.
        if (count > kMaxMeshVertices - out_.positions.size()) {
            error_ = "more than " + std::to_string(kMaxMeshVertices) + " vertices in all";
            return false;
        }
        if (indexCount > kMaxMeshIndices - out_.indices.size()) {
            error_ = "more than " + std::to_string(kMaxMeshIndices) + " triangle corners in all";
            return false;
        }
        std::vector<float> positions, normals, colours, uvs;
        if (!readFloats(d_, pos->second, 3, positions, error_)) return false;
        if (image >= 0) {
            if (!readFloats(d_, uv->second, 2, uvs, error_)) return false;
            // The isfinite test is needed beside the size test because a NaN compares false with
            // 1e6 and would slip through.
            for (float v : uvs)
                if (!std::isfinite(v) || std::abs(v) > 1e6f) {
                    error_ = "a texture coordinate is not a finite number of sensible size";
                    return false;
                }
        }
        if (normal != p.attributes.end() && !readFloats(d_, normal->second, 3, normals, error_)) return false;
        if (colour != p.attributes.end()) {
            // Its shape picks RGB or RGBA.
            const int want = d_.accessors[static_cast<std::size_t>(colour->second)].components == 4 ? 4 : 3;
            // A colour accessor with fewer than three components also asks for 3 and is refused
            // inside readFloats.
            if (!readFloats(d_, colour->second, want, colours, error_)) return false;
            // The append loop below steps through colours four floats at a time, so RGB is widened
            // with an alpha of 1: (1, 0, 0) becomes (1, 0, 0, 1).
            if (want == 3) {
                std::vector<float> rgba;
                rgba.reserve(count * 4);
                for (std::size_t i = 0; i + 2 < colours.size(); i += 3)
                    rgba.insert(rgba.end(), {colours[i], colours[i + 1], colours[i + 2], 1.f});
                colours = std::move(rgba);
            }
        }
        std::vector<std::uint32_t> indices;
        if (p.indices >= 0) {
            if (!readIndices(d_, p.indices, indices, error_)) return false;
        } else {
            indices.resize(count);
            for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint32_t>(i);
        }
        // Checked before `base` is added: an index past this primitive's own vertices could
        // otherwise land on another primitive's, or past the end. With 4 vertices, 3 is the
        // highest index allowed.
        for (std::uint32_t i : indices)
            if (i >= count) {
                error_ = "a primitive's index " + std::to_string(i) + " is past its " +
                         std::to_string(count) + " vertices";
                return false;
            }

        // glTF is right-handed with its front along +Z; mirroring X puts that front along our
        // +Z with its right side on our +X, and keeps the winding front-facing.
        const Mat4 toEngine = glm::scale(Mat4(1.f), Vec3(-1.f, 1.f, 1.f)) * world;
        // Normals need the inverse transpose to stay perpendicular under uneven scale. If X is
        // doubled, a slope along (1, -1, 0) becomes (2, -1, 0), and its normal (1, 1, 0) must
        // become (0.5, 1, 0), not (2, 1, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toEngine)));
        // A node transform that mirrors once more turns the faces inside out: undo it.
        const bool flip = glm::determinant(glm::mat3(world)) < 0;
        // Taken before the vertices are appended: the file's indices count from this primitive's
        // first vertex. With 24 vertices already held, its index 3 becomes 27.
        const auto base = static_cast<std::uint32_t>(out_.positions.size());
        for (std::size_t i = 0; i < count; ++i) {
            const Vec3 v(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]);
            const Vec3 at(toEngine * Vec4(v, 1.f));
            // Bounds, culling and physics all go wrong at once from a single such vertex.
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) {
                error_ = "a vertex lies at a position that is not a finite number";
                return false;
            }
            out_.positions.push_back(at);
            Vec3 n(0.f, 1.f, 0.f);
            if (!normals.empty()) {
                n = normalMatrix * Vec3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
                const float len = glm::length(n);
                // Scale changes a normal's length, so it is made unit length again; a zero normal
                // falls back to up instead of being divided by zero.
                n = len > 0 ? n / len : Vec3(0.f, 1.f, 0.f);
            }
            out_.normals.push_back(n);
            out_.colours.push_back(colours.empty() ? Color(1.f)
                                                   : Color(colours[i * 4], colours[i * 4 + 1],
                                                           colours[i * 4 + 2], colours[i * 4 + 3]));
            // Since the primitives agree on having a texture or not, the output's uvs end up
            // either empty or as long as its positions.
            if (!uvs.empty()) out_.uvs.emplace_back(uvs[i * 2], uvs[i * 2 + 1]);
        }
        const std::size_t firstTriangle = out_.indices.size();
        // Corners left over after the last full triangle are dropped, so 7 indices give two
        // triangles. With base 10 and `flip` set, corners 0, 1, 2 are stored as 10, 12, 11.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
            out_.indices.push_back(base + a);
            out_.indices.push_back(base + (flip ? c : b));
            out_.indices.push_back(base + (flip ? b : c));
        }
        // Has to follow the index loop, because the direction of a face normal depends on the
        // final, possibly flipped winding.
        if (normals.empty()) faceNormals(firstTriangle);
        return true;
    }

    // Without normals in the file: flat normals from the triangles (a shared vertex takes the last).
    void faceNormals(std::size_t first) {
        // Starts at this primitive's first corner, so normals that earlier primitives brought
        // along stay untouched. `first` falls on a triangle boundary because corners are appended
        // in threes.
        for (std::size_t t = first; t + 2 < out_.indices.size(); t += 3) {
            const Vec3 a = out_.positions[out_.indices[t]], b = out_.positions[out_.indices[t + 1]],
                       c = out_.positions[out_.indices[t + 2]];
            // Our front faces wind so that this cross product points inwards.
            Vec3 n = -glm::cross(b - a, c - a);
            const float len = glm::length(n);
            // A triangle without area has no direction. Its vertices keep what they had, which is
            // the up vector unless another triangle set it.
            if (len <= 0) continue;
            for (std::size_t k = 0; k < 3; ++k) out_.normals[out_.indices[t + k]] = n / len;
        }
    }

    const GltfDocument& d_;
    MeshData& out_;
    std::string& error_;
    // Counts visits, not distinct nodes, including nodes without a mesh. If each node in a chain
    // lists the next one twice, the tenth step down alone adds 1024 visits.
    std::size_t instances_ = 0;
    int image_ = kNoPrimitiveYet;
};

// The embedded image `index` as a texture (shared through `textures` when given); null with
// `error` naming it.
std::shared_ptr<const MeshTexture> readImage(const GltfDocument& d, int index, MeshTextureShare* textures,
                                             std::string& error) {
    const GltfBufferView& view =
        d.bufferViews[static_cast<std::size_t>(d.images[static_cast<std::size_t>(index)].bufferView)];
    // Buffer views were checked to lie within their buffers.
    const auto bytes = d.buffers[static_cast<std::size_t>(view.buffer)].subspan(
        static_cast<std::size_t>(view.byteOffset), static_cast<std::size_t>(view.byteLength));
    std::shared_ptr<const MeshTexture> texture;
    // With a share the texture comes from there; without one it is made for this mesh alone. If
    // making it fails, `texture` stays null and the shared check below reports it.
    if (textures) {
        texture = textures->get(bytes, error);
    } else if (auto made = std::make_shared<MeshTexture>(); makeMeshTexture(bytes, *made, error)) {
        texture = std::move(made);
    }
    // The reason set by the callee is appended after "is", so its wording has to read on from
    // there.
    if (!texture) error = "image " + std::to_string(index) + " is " + error;
    return texture;
}

bool flatten(const GltfDocument& d, MeshAsset& out, std::string& error, MeshTextureShare* textures) {
    // Must start empty, as the size bounds and each primitive's `base` are taken from the current
    // lengths.
    out.data = {};
    Flattener flat(d, out.data, error);
    // The default scene's nodes; a file without scenes has every root node drawn.
    std::vector<int> roots;
    if (!d.scenes.empty()) {
        // A file that has scenes but names no default gets its first one.
        roots = d.scenes[d.scene >= 0 ? static_cast<std::size_t>(d.scene) : 0];
    } else {
        // A root is a node that no other lists as a child. If node 0 lists 1 and node 2 stands
        // alone, the roots are 0 and 2.
        std::vector<bool> child(d.nodes.size(), false);
        for (const auto& n : d.nodes)
            for (int c : n.children) child[static_cast<std::size_t>(c)] = true;
        for (std::size_t i = 0; i < d.nodes.size(); ++i)
            if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots)
        if (!flat.node(r, Mat4(1.f), 0)) return false;
    // Passing this also means that there is at least one vertex, so the bounds below are computed
    // from real positions.
    if (out.data.indices.empty()) {
        error = "the file holds no triangles";
        return false;
    }
    out.texture = nullptr;
    if (flat.image() >= 0) {
        out.texture = readImage(d, flat.image(), textures, error);
        if (!out.texture) return false;
    }
    // Starts with the limits swapped, so the first vertex replaces both.
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : out.data.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Stored as centre and half size: corners (-1, 0, 2) and (3, 2, 4) give (1, 1, 3) and (2, 1,
    // 1).
    out.bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    return true;
}

}  // namespace

bool readGlb(std::span<const unsigned char> bytes, MeshAsset& out, std::string& error,
             MeshTextureShare* textures) {
    // A content mesh is untrusted input: whatever goes wrong inside is this file's error.
    try {
        // Its buffers may point into `bytes`, and both live until flatten is done. The vertex data
        // is copied out, so the mesh does not depend on the document afterwards.
        GltfDocument doc;
        if (!readGlbDocument(bytes, doc, error)) return false;
        if (flatten(doc, out, error, textures)) return true;
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to come first to be reached.
        error = "not enough memory to read the file";
    } catch (const std::exception& e) {
        error = std::string("not readable (") + e.what() + ")";
    }
    // Reached by a plain false as well as by both handlers, so a failed read leaves neither
    // partial geometry nor a texture behind.
    out.data = {};
    out.texture = nullptr;
    return false;
}

std::shared_ptr<const MeshAsset> loadMeshAsset(const std::filesystem::path& file, const std::string& relPath,
                                               std::string& error, MeshTextureShare* textures) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // `ec` is tested first because file_size returns the largest possible value on failure, and a
    // missing file would be reported as too large. That case falls through to "cannot be read"
    // below.
    if (!ec && size > kMaxMeshFileBytes) {
        error = relPath + ": larger than " + std::to_string(kMaxMeshFileBytes >> 20) + " MB";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = relPath + ": cannot be read";
        return nullptr;
    }
    // Read no more than the bound, should the file have grown since.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Trims to what was really read, should the file have become shorter since its size was taken.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    auto mesh = std::make_shared<MeshAsset>();
    mesh->path = relPath;
    std::string why;
    // `why` holds the bare reason, so the path can be put in front of it once, here.
    if (!readGlb(bytes, *mesh, why, textures)) {
        error = relPath + ": " + why;
        return nullptr;
    }
    return mesh;
}

}  // namespace engine
