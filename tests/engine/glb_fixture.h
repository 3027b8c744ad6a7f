// glTF binaries for the mesh tests, written here byte by byte so a test can make any of them
// wrong on purpose.
#pragma once
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace glbtest {

using json = nlohmann::json;

// A .glb of `doc` as its JSON chunk and `bin` (when not empty) as its BIN chunk, each padded
// to 4 bytes, with the header's length the file's.
inline std::vector<unsigned char> glbBytes(const json& doc, std::vector<unsigned char> bin = {}) {
    std::string text = doc.dump();
    text.resize((text.size() + 3) / 4 * 4, ' ');
    bin.resize((bin.size() + 3) / 4 * 4, 0);
    std::vector<unsigned char> out;
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    const std::size_t total = 12 + 8 + text.size() + (bin.empty() ? 0 : 8 + bin.size());
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    u32(static_cast<std::uint32_t>(total));
    u32(static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), text.begin(), text.end());
    if (!bin.empty()) {
        u32(static_cast<std::uint32_t>(bin.size()));
        out.insert(out.end(), {'B', 'I', 'N', '\0'});
        out.insert(out.end(), bin.begin(), bin.end());
    }
    return out;
}

// A glTF model of one triangle (0,0,0) (1,0,0) (0,1,0), front side towards +Z, drawn by
// `nodes`. `colours` adds a red COLOR_0 as normalised bytes; `mode` is the primitive's.
struct Gltf {
    json doc;
    std::vector<unsigned char> bin;

    explicit Gltf(bool colours = true, int mode = 4) {
        const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const unsigned char col[12] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        const std::uint16_t idx[4] = {0, 1, 2, 0};  // padded to 4 bytes
        bin.resize(sizeof pos + sizeof col + sizeof idx);
        std::memcpy(bin.data(), pos, sizeof pos);
        std::memcpy(bin.data() + sizeof pos, col, sizeof col);
        std::memcpy(bin.data() + sizeof pos + sizeof col, idx, sizeof idx);
        doc = {{"asset", {{"version", "2.0"}}}, {"buffers", {{{"byteLength", bin.size()}}}}};
        view(0, sizeof pos);
        view(sizeof pos, sizeof col);
        view(sizeof pos + sizeof col, 6);
        accessor(0, 5126, 3, "VEC3", false);
        accessor(1, 5121, 3, "VEC4", true);
        accessor(2, 5123, 3, "SCALAR", false);
        json attributes = {{"POSITION", 0}};
        if (colours) attributes["COLOR_0"] = 1;
        doc["meshes"] = {{{"primitives", {{{"attributes", attributes}, {"indices", 2}, {"mode", mode}}}}}};
        doc["nodes"] = json::array();
    }
    void view(std::size_t offset, std::size_t length) {
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}});
    }
    void accessor(int view, int type, std::size_t count, const char* shape, bool normalised) {
        doc["accessors"].push_back({{"bufferView", view},
                                    {"componentType", type},
                                    {"count", count},
                                    {"type", shape},
                                    {"normalized", normalised}});
    }
    int node(std::vector<double> translation, std::vector<double> scale, bool mesh,
             std::vector<int> children = {}) {
        json n = json::object();
        if (!translation.empty()) n["translation"] = translation;
        if (!scale.empty()) n["scale"] = scale;
        if (mesh) n["mesh"] = 0;
        if (!children.empty()) n["children"] = children;
        doc["nodes"].push_back(n);
        return static_cast<int>(doc["nodes"].size()) - 1;
    }
    // Texture coordinates (0,0) (1,0) (0,1) and a material sampling `png`, embedded after
    // them in the BIN chunk.
    void texture(const std::vector<unsigned char>& png) {
        const float uv[6] = {0, 0, 1, 0, 0, 1};
        const std::size_t at = bin.size();
        bin.resize(at + sizeof uv);
        std::memcpy(bin.data() + at, uv, sizeof uv);
        const std::size_t image = bin.size();
        bin.insert(bin.end(), png.begin(), png.end());
        doc["buffers"][0]["byteLength"] = bin.size();
        view(at, sizeof uv);
        view(image, png.size());
        const int views = static_cast<int>(doc["bufferViews"].size());
        accessor(views - 2, 5126, 3, "VEC2", false);
        doc["images"] = {{{"bufferView", views - 1}, {"mimeType", "image/png"}}};
        doc["textures"] = {{{"source", 0}}};
        doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
        auto& primitive = doc["meshes"][0]["primitives"][0];
        primitive["attributes"]["TEXCOORD_0"] = static_cast<int>(doc["accessors"].size()) - 1;
        primitive["material"] = 0;
    }
    // With a scene of every node that is no other's child, unless one is set.
    std::vector<unsigned char> glb() const {
        json d = doc;
        if (!d.contains("scenes")) {
            json roots = json::array();
            for (int i = 0; i < static_cast<int>(d["nodes"].size()); ++i) {
                bool child = false;
                for (const auto& n : d["nodes"])
                    if (n.contains("children"))
                        for (const auto& c : n["children"]) child = child || c == i;
                if (!child) roots.push_back(i);
            }
            d["scenes"] = {{{"nodes", roots}}};
            if (!d.contains("scene")) d["scene"] = 0;
        }
        return glbBytes(d, bin);
    }
};

}  // namespace glbtest
