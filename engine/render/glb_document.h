#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The part of a glTF 2.0 binary (.glb) that a content mesh is made of, read from the file's
// own bytes only: a buffer is the file's BIN chunk or a base64 data URI inside its JSON, never
// another file. Every index and length here has been checked against what it points into,
// except accessor ranges, which the mesh reader checks against the view it reads.
struct GltfAccessor {
    int bufferView = -1;
    std::uint64_t byteOffset = 0;
    int componentType = 0;  // 5121 unsigned byte, 5123 unsigned short, 5125 unsigned int, 5126 float, ...
    std::uint64_t count = 0;
    int components = 0;  // 1 SCALAR, 2 VEC2, 3 VEC3, 4 VEC4, 9 MAT3, 16 MAT4
    bool normalized = false;
    bool sparse = false;
};

struct GltfBufferView {
    int buffer = -1;
    std::uint64_t byteOffset = 0;  // within the buffer, with byteLength inside it
    std::uint64_t byteLength = 0;
    std::uint64_t byteStride = 0;  // 0: elements packed
};

struct GltfPrimitive {
    std::map<std::string, int> attributes;
    int indices = -1;
    int mode = 4;  // triangles
    int material = -1;
};

// An image embedded in the file: a buffer view holding a PNG.
struct GltfImage {
    int bufferView = -1;
};

// A texture: the image it samples (-1: none given).
struct GltfTexture {
    int source = -1;
};

// A material, as far as we draw it: its base colour texture (-1: none), sampled through TEXCOORD_0.
struct GltfMaterial {
    int baseColorTexture = -1;
};

struct GltfNode {
    int mesh = -1;
    std::vector<int> children;
    std::vector<double> matrix, translation, rotation, scale;  // empty or 16, 3, 4, 3 numbers
};

struct GltfDocument {
    GltfDocument() = default;
    GltfDocument(GltfDocument&&) = default;
    GltfDocument& operator=(GltfDocument&&) = default;
    GltfDocument(const GltfDocument&) = delete;  // its buffers point into its own `decoded`
    GltfDocument& operator=(const GltfDocument&) = delete;

    // Each buffer's bytes: part of the file read (its BIN chunk), which must outlive this, or
    // of a decoded data URI in `decoded`.
    std::vector<std::span<const unsigned char>> buffers;
    std::vector<std::vector<unsigned char>> decoded;
    std::vector<GltfBufferView> bufferViews;
    std::vector<GltfAccessor> accessors;
    std::vector<GltfImage> images;
    std::vector<GltfTexture> textures;
    std::vector<GltfMaterial> materials;
    std::vector<std::vector<GltfPrimitive>> meshes;
    std::vector<GltfNode> nodes;
    std::vector<std::vector<int>> scenes;
    int scene = -1;
};

// Size of one component of an accessor's type in bytes; 0 for a type glTF does not define.
int gltfComponentSize(int componentType);

// Reads the container (header, chunk lengths within the file) and the JSON of a .glb; false
// with `error` naming the first thing wrong. Never throws. The JSON chunk may hold at most
// kMaxGltfJsonBytes: what it holds is read into a tree many times its size.
constexpr std::size_t kMaxGltfJsonBytes = std::size_t{2} << 20;
bool readGlbDocument(std::span<const unsigned char> bytes, GltfDocument& out, std::string& error);

}  // namespace engine
