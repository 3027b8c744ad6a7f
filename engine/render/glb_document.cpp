/*
 * Turns the bytes of a binary glTF file into the tables of a `GltfDocument`, refusing input whose
 * parts do not fit together. `readGlbDocument` checks the header, walks the chunks and parses the
 * JSON; `readJson` then reads the top-level lists in order of dependence, so that an index can be
 * checked against a table that is already filled. `Fields` wraps one JSON object and writes the
 * place and kind of a fault into the shared error text. The first fault ends the reading, with
 * false handed up through every level.
 */
#include "engine/render/glb_document.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

namespace {

using json = nlohmann::json;

// Chunk types are compared as little-endian numbers, so the file's bytes 4A 53 4F 4E ("JSON") read
// as 0x4E4F534A.
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942;   // "BIN\0"
// Offsets and counts past this are no mesh we would draw, and keep sums of them far from
// overflowing 64 bits.
constexpr std::uint64_t kMaxNumber = std::uint64_t{1} << 32;

// Puts the number together byte by byte, so the host's byte order does not matter: 02 00 00 00
// gives 2. The casts come before the shifts because a byte of 128 or more, promoted to int, would
// not fit when shifted by 24. The caller makes sure that `at + 3` lies inside `b`.
std::uint32_t le32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Reads one glTF object's fields, naming the place of the first fault ("accessors[2].count").
class Fields {
  public:
    // Keeps references to the object and the error text, so both must outlive it; the place is its
    // own copy.
    Fields(const json& object, std::string place, std::string& error)
        : o_(object), place_(std::move(place)), error_(error) {}

    // Comes before the other reads: `find` on a JSON value that is no object finds nothing, so a
    // number or a list would pass for an object with all its fields absent.
    bool isObject() {
        if (o_.is_object()) return true;
        return fail("", "expected an object");
    }

    // A whole number in [lo, hi]; `fallback` when absent, unless it is required.
    bool integer(const char* key, std::int64_t lo, std::int64_t hi, std::int64_t& out, bool required,
                 std::int64_t fallback = 0) {
        const auto it = o_.find(key);
        if (it == o_.end()) {
            // The fallback is not held to the range, which lets `index` use -1 for "absent"
            // although its lowest value is 0.
            out = fallback;
            return required ? fail(key, "missing") : true;
        }
        // The parser stores whole numbers without a minus sign as unsigned. They are compared
        // before the cast, so a value above the signed 64-bit range is refused instead of turning
        // negative. Testing `hi` alone is enough here because the calls in this file pass a `lo`
        // of 0.
        if (it->is_number_unsigned()) {
            const auto v = it->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(hi)) return fail(key, std::to_string(v) + " is out of range");
            out = static_cast<std::int64_t>(v);
            return true;
        }
        // A number written with a fraction or exponent is stored as floating point, so 4.0 is
        // refused here as well.
        if (!it->is_number_integer()) return fail(key, "expected a whole number");
        const auto v = it->get<std::int64_t>();
        if (v < lo) return fail(key, std::to_string(v) + (v < 0 ? " is negative" : " is out of range"));
        if (v > hi) return fail(key, std::to_string(v) + " is out of range");
        out = v;
        return true;
    }

    // Reads a reference into a list of `size` entries. An absent optional one gives -1, which
    // stands for "none" in the document's tables. With 3 entries, 2 passes and 3 is refused. The
    // upper limit of `integer` makes the cast to int lossless.
    bool index(const char* key, std::size_t size, int& out, bool required = false) {
        std::int64_t v = 0;
        if (!integer(key, 0, std::numeric_limits<int>::max(), v, required, -1)) return false;
        if (v >= 0 && static_cast<std::size_t>(v) >= size)
            return fail(key, std::to_string(v) + " names nothing (there are " + std::to_string(size) + ")");
        out = static_cast<int>(v);
        return true;
    }

    // Absent gives 0. The limit of 2^32 means that two of these add up to at most 2^33, so callers
    // can sum them without a check for overflow.
    bool offset(const char* key, std::uint64_t& out, bool required = false) {
        std::int64_t v = 0;
        if (!integer(key, 0, static_cast<std::int64_t>(kMaxNumber), v, required)) return false;
        out = static_cast<std::uint64_t>(v);
        return true;
    }

    // Absent leaves `out` at the default its struct gave it.
    bool flag(const char* key, bool& out) {
        const auto it = o_.find(key);
        if (it == o_.end()) return true;
        if (!it->is_boolean()) return fail(key, "expected true or false");
        out = it->get<bool>();
        return true;
    }

    // Absent, or a list of exactly `n` finite numbers.
    bool numbers(const char* key, std::size_t n, std::vector<double>& out) {
        // An absent key leaves `out` empty, which is how a reader of the document tells "not
        // given" from a given value.
        const auto it = o_.find(key);
        if (it == o_.end()) return true;
        if (!it->is_array() || it->size() != n)
            return fail(key, "expected a list of " + std::to_string(n) + " numbers");
        // The size limit is that of a float, though doubles are kept, so that a later narrowing to
        // float stays finite.
        for (const auto& v : *it) {
            if (!v.is_number() || !std::isfinite(v.get<double>()) ||
                std::abs(v.get<double>()) > std::numeric_limits<float>::max())
                return fail(key, "expected a list of " + std::to_string(n) + " numbers");
            out.push_back(v.get<double>());
        }
        return true;
    }

    // Absent, or a list of indices below `size`.
    bool indices(const char* key, std::size_t size, std::vector<int>& out) {
        const auto it = o_.find(key);
        if (it == o_.end()) return true;
        if (!it->is_array()) return fail(key, "expected a list of indices");
        // A value too large for the signed type comes out of `get` negative and is refused by the
        // first comparison, before the cast to unsigned could make it look valid.
        for (const auto& v : *it) {
            if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
                static_cast<std::uint64_t>(v.get<std::int64_t>()) >= size)
                return fail(key, "expected indices below " + std::to_string(size));
            out.push_back(static_cast<int>(v.get<std::int64_t>()));
        }
        return true;
    }

    const std::string& place() const { return place_; }

    // Null means the key is absent. A key whose value is JSON null still gives a pointer, so the
    // caller's type check sees it and reports it.
    const json* find(const char* key) const {
        const auto it = o_.find(key);
        return it == o_.end() ? nullptr : &*it;
    }

    // Returns false so that a check can end in `return fail(...)`. With an empty key the dot is
    // left out: "accessors[2]: expected an object" against "accessors[2].count: missing". It
    // overwrites the text, so callers must stop after a failure to keep the first one.
    bool fail(std::string_view key, const std::string& what) {
        error_ = place_ + (key.empty() ? "" : ".") + std::string(key) + ": " + what;
        return false;
    }

  private:
    const json& o_;
    std::string place_;
    std::string& error_;
};

// The objects of a top-level list ("accessors") in turn; an absent list is empty.
template <class F>
bool eachOf(const json& root, const char* key, std::string& error, F read) {
    const auto it = root.find(key);
    if (it == root.end()) return true;
    if (!it->is_array()) {
        error = std::string(key) + ": expected a list";
        return false;
    }
    // `read` has to set the error itself before it returns false, which `Fields` does through
    // `fail`; nothing is added here.
    for (std::size_t i = 0; i < it->size(); ++i) {
        Fields f((*it)[i], std::string(key) + "[" + std::to_string(i) + "]", error);
        if (!f.isObject() || !read(f)) return false;
    }
    return true;
}

// The length of a list before its entries are read. Something that is not a list counts as 0 and
// is left for `eachOf` to report.
std::size_t listSize(const json& root, const char* key) {
    const auto it = root.find(key);
    return it != root.end() && it->is_array() ? it->size() : 0;
}

// Padding at the end is dropped first, so a text without it decodes too, and an empty text gives
// no bytes. Any character outside the alphabet fails, white space included.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& out) {
    std::array<int, 256> value{};
    value.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] = i;
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    out.clear();
    out.reserve(text.size() * 3 / 4);
    // Six bits come in per character and a byte leaves once eight are held. For "TWE=": T (19) and
    // W (22) make 12 bits, of which the top 8 give 77 ('M') and 4 stay; E (4) makes 10, giving 97
    // ('a') with 2 left over. Older bits may run off the top of `bits`, as they have been written
    // by then.
    std::uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        // The cast matters where char is signed: a byte above 127 would otherwise be a negative
        // index.
        const int v = value[static_cast<unsigned char>(c)];
        if (v < 0) return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<unsigned char>((bits >> held) & 0xFF));
        }
    }
    return held < 6;  // one stray character cannot end a byte
}

// A buffer's bytes: the BIN chunk, or a data URI. Any other URI names a file outside this one,
// which a content mesh may not read.
bool readBuffer(Fields& f, std::size_t index, std::span<const unsigned char> bin, bool hasBin,
                GltfDocument& d) {
    std::uint64_t length = 0;
    if (!f.offset("byteLength", length, true)) return false;
    const json* uri = f.find("uri");
    if (!uri) {
        // The first buffer alone may stand for the BIN chunk; a later one without a uri has no
        // bytes to point to.
        if (index != 0 || !hasBin) return f.fail("", "has no uri and the file has no BIN chunk for it");
        // The chunk may be longer than the buffer, since chunks are padded; the extra bytes are
        // cut off by `first`.
        if (length > bin.size())
            return f.fail("byteLength", std::to_string(length) + " is more than the BIN chunk's " +
                                            std::to_string(bin.size()) + " bytes");
        // A view into the caller's bytes, not a copy, so those bytes must stay alive as long as
        // the document's buffers are used.
        d.buffers.push_back(bin.first(static_cast<std::size_t>(length)));
        return true;
    }
    if (!uri->is_string()) return f.fail("uri", "expected a text");
    const std::string& text = uri->get_ref<const std::string&>();
    const std::size_t comma = text.find(',');
    // `rfind` with position 0 looks at the start of the text alone, which makes it a test for the
    // prefix.
    if (text.rfind("data:", 0) != 0 || comma == std::string::npos) {
        // A long uri is cut to 80 characters so that it cannot flood the message.
        const std::string shown = text.size() > 80 ? text.substr(0, 80) + "..." : text;
        return f.fail("uri",
                      "names \"" + shown +
                          "\"; a mesh may not read other files (its data is its BIN chunk or a data: URI)");
    }
    const std::string_view head = std::string_view(text).substr(0, comma);
    // The decoded bytes are stored in the document because its buffer entry merely points at them.
    std::vector<unsigned char>& out = d.decoded.emplace_back();
    if (!head.ends_with(";base64") || !decodeBase64(std::string_view(text).substr(comma + 1), out))
        return f.fail("uri", "a data: URI that is not valid base64");
    if (length > out.size())
        return f.fail("byteLength", std::to_string(length) + " is more than the data URI's " +
                                        std::to_string(out.size()) + " bytes");
    // Trimmed before the view is taken, so that the view has exactly `byteLength` bytes. Changing
    // the size of `out` after the next line could leave the view wrong.
    out.resize(static_cast<std::size_t>(length));
    d.buffers.push_back(out);
    return true;
}

// How many numbers one element of this type has; 0 marks an unknown name, which the accessor
// reader turns into an error.
int components(const std::string& type) {
    static const std::map<std::string, int, std::less<>> kinds = {
        {"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT2", 4}, {"MAT3", 9}, {"MAT4", 16}};
    const auto it = kinds.find(type);
    return it == kinds.end() ? 0 : it->second;
}

bool readJson(const json& root, std::span<const unsigned char> bin, bool hasBin, GltfDocument& d,
              std::string& error) {
    if (!root.is_object()) {
        error = "the JSON chunk is not an object";
        return false;
    }
    // `eachOf` does not hand its position to the reader, so the buffers are counted here;
    // `readBuffer` needs to know which one is the first.
    std::size_t buffer = 0;
    if (!eachOf(root, "buffers", error, [&](Fields& f) { return readBuffer(f, buffer++, bin, hasBin, d); }))
        return false;
    if (!eachOf(root, "bufferViews", error, [&](Fields& f) {
            GltfBufferView v;
            std::uint64_t stride = 0;
            if (!f.index("buffer", d.buffers.size(), v.buffer, true) ||
                !f.offset("byteOffset", v.byteOffset) || !f.offset("byteLength", v.byteLength, true) ||
                !f.offset("byteStride", stride))
                return false;
            // 0 stands for "no stride given", where elements lie tightly packed. Otherwise 12
            // passes, while 6 and 256 are refused.
            if (stride != 0 && (stride < 4 || stride > 252 || stride % 4 != 0))
                return f.fail("byteStride", std::to_string(stride) + " is not a multiple of 4 from 4 to 252");
            v.byteStride = stride;
            // Ending exactly at the buffer's end is allowed: in a buffer of 20 bytes, offset 8
            // with length 12 passes and length 13 does not.
            if (v.byteOffset + v.byteLength > d.buffers[static_cast<std::size_t>(v.buffer)].size())
                return f.fail("", "runs past the end of buffer " + std::to_string(v.buffer));
            d.bufferViews.push_back(v);
            return true;
        }))
        return false;
    if (!eachOf(root, "accessors", error, [&](Fields& f) {
            GltfAccessor a;
            std::int64_t type = 0;
            if (!f.index("bufferView", d.bufferViews.size(), a.bufferView) ||
                !f.offset("byteOffset", a.byteOffset) ||
                !f.integer("componentType", 0, 1 << 16, type, true) || !f.offset("count", a.count, true) ||
                !f.flag("normalized", a.normalized))
                return false;
            a.componentType = static_cast<int>(type);
            const json* shape = f.find("type");
            // A missing type, one that is not a text and an unknown name all end up as 0 and share
            // the message below.
            a.components = shape && shape->is_string() ? components(shape->get<std::string>()) : 0;
            if (a.components == 0)
                return f.fail("type", "expected SCALAR, VEC2, VEC3, VEC4, MAT2, MAT3 or MAT4");
            a.sparse = f.find("sparse") != nullptr;
            // Tests where the accessor starts, not how far its `count` elements reach; that is
            // left to the code that reads the elements. Without a buffer view there is nothing to
            // compare with.
            if (a.bufferView >= 0 &&
                a.byteOffset > d.bufferViews[static_cast<std::size_t>(a.bufferView)].byteLength)
                return f.fail("byteOffset", std::to_string(a.byteOffset) +
                                                " is past the end of buffer view " +
                                                std::to_string(a.bufferView));
            d.accessors.push_back(a);
            return true;
        }))
        return false;
    if (!eachOf(root, "images", error, [&](Fields& f) {
            GltfImage image;
            if (f.find("uri"))
                return f.fail("uri", "names a file; a mesh's images are embedded in it (a bufferView)");
            if (!f.index("bufferView", d.bufferViews.size(), image.bufferView, true)) return false;
            const json* mime = f.find("mimeType");
            // A missing mimeType passes; a given one must be PNG.
            if (mime && (!mime->is_string() || mime->get_ref<const std::string&>() != "image/png"))
                return f.fail("mimeType", "expected \"image/png\"");
            d.images.push_back(image);
            return true;
        }))
        return false;
    if (!eachOf(root, "textures", error, [&](Fields& f) {
            GltfTexture texture;
            if (!f.index("source", d.images.size(), texture.source)) return false;
            d.textures.push_back(texture);
            return true;
        }))
        return false;
    if (!eachOf(root, "materials", error, [&](Fields& f) {
            GltfMaterial material;
            const json* pbr = f.find("pbrMetallicRoughness");
            if (pbr) {
                Fields p(*pbr, f.place() + ".pbrMetallicRoughness", error);
                if (!p.isObject()) return false;
                if (const json* base = p.find("baseColorTexture")) {
                    Fields t(*base, p.place() + ".baseColorTexture", error);
                    // The range 0 to 0 admits the first set of texture coordinates and refuses any
                    // other. The value itself is not kept.
                    std::int64_t set = 0;
                    if (!t.isObject() ||
                        !t.index("index", d.textures.size(), material.baseColorTexture, true) ||
                        !t.integer("texCoord", 0, 0, set, false))
                        return false;
                }
            }
            d.materials.push_back(material);
            return true;
        }))
        return false;
    if (!eachOf(root, "meshes", error, [&](Fields& f) {
            // Added before its primitives are read, so `back()` below is this mesh and its index
            // matches its place in the file even if the list is empty.
            d.meshes.emplace_back();
            const json* list = f.find("primitives");
            if (!list || !list->is_array()) return f.fail("primitives", "expected a list");
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string at = f.place() + ".primitives[" + std::to_string(i) + "]";
                Fields p((*list)[i], at, error);
                GltfPrimitive prim;
                std::int64_t mode = 0;
                // Without a mode the fallback is 4, which is triangles in glTF. Missing indices or
                // material stay at -1.
                if (!p.isObject() || !p.index("indices", d.accessors.size(), prim.indices) ||
                    !p.integer("mode", 0, 6, mode, false, 4) ||
                    !p.index("material", d.materials.size(), prim.material))
                    return false;
                prim.mode = static_cast<int>(mode);
                const json* attributes = p.find("attributes");
                if (!attributes || !attributes->is_object())
                    return p.fail("attributes", "expected an object");
                Fields a(*attributes, at + ".attributes", error);
                // Attribute names are taken as they come, known or not; what is checked is that
                // each one's value names an accessor.
                for (const auto& [name, _] : attributes->items()) {
                    int accessor = -1;
                    if (!a.index(name.c_str(), d.accessors.size(), accessor, true)) return false;
                    prim.attributes[name] = accessor;
                }
                d.meshes.back().push_back(std::move(prim));
            }
            return true;
        }))
        return false;
    // A node may have children that come later in the list, so they are checked against the final
    // count and not against `d.nodes`, which is still growing. They need only exist: the shape of
    // the tree is not tested here.
    const std::size_t nodeCount = listSize(root, "nodes");
    if (!eachOf(root, "nodes", error, [&](Fields& f) {
            GltfNode n;
            if (!f.index("mesh", d.meshes.size(), n.mesh) || !f.indices("children", nodeCount, n.children) ||
                !f.numbers("matrix", 16, n.matrix) || !f.numbers("translation", 3, n.translation) ||
                !f.numbers("rotation", 4, n.rotation) || !f.numbers("scale", 3, n.scale))
                return false;
            d.nodes.push_back(std::move(n));
            return true;
        }))
        return false;
    if (!eachOf(root, "scenes", error, [&](Fields& f) {
            d.scenes.emplace_back();
            return f.indices("nodes", d.nodes.size(), d.scenes.back());
        }))
        return false;
    // The default scene, -1 when the file names none. It comes last because it is checked against
    // the scenes just read.
    Fields top(root, "the file", error);
    return top.index("scene", d.scenes.size(), d.scene);
}

}  // namespace

// The size in bytes of one number of an accessor. Times `components` it gives a packed element:
// 5126 with VEC3 makes 4 * 3 = 12. The accessor reader does not check the code itself, so an
// unknown one first shows here, as 0.
int gltfComponentSize(int componentType) {
    switch (componentType) {
        case 5120:
        case 5121:
            return 1;
        case 5122:
        case 5123:
            return 2;
        case 5125:
        case 5126:
            return 4;
        default:
            return 0;
    }
}

bool readGlbDocument(std::span<const unsigned char> bytes, GltfDocument& out, std::string& error) {
    // Emptied first, so nothing from an earlier read survives into this one.
    out = {};
    // The size test comes first: `memcmp` and the reads at bytes 4 and 8 need the 12 bytes of the
    // header.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        error = "not a binary glTF file (no glTF header)";
        return false;
    }
    if (le32(bytes, 4) != 2) {
        error = "glTF version " + std::to_string(le32(bytes, 4)) + "; version 2 is read";
        return false;
    }
    // Must match exactly, so a file that was cut short and one with bytes added at its end are
    // both refused.
    if (le32(bytes, 8) != bytes.size()) {
        error = "the header gives a length of " + std::to_string(le32(bytes, 8)) + " bytes; the file has " +
                std::to_string(bytes.size());
        return false;
    }
    // Chunks: the JSON first, then an optional BIN; others are skipped. None may run past the file.
    std::span<const unsigned char> jsonChunk, bin;
    bool hasJson = false, hasBin = false;
    for (std::size_t at = 12; at < bytes.size();) {
        if (bytes.size() - at < 8) {
            error = "a chunk header at byte " + std::to_string(at) + " is cut off";
            return false;
        }
        const std::uint64_t length = le32(bytes, at), type = le32(bytes, at + 4);
        // Written as a subtraction, which cannot wrap since at least 8 bytes are left at this
        // point. In a file of 32 bytes the chunk at 12 may hold up to 12 bytes; 13 is refused.
        if (length > bytes.size() - at - 8) {
            error = "the chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                    " bytes, past the end of the file";
            return false;
        }
        const auto data = bytes.subspan(at + 8, static_cast<std::size_t>(length));
        if (!hasJson && type != kJsonChunk) {
            error = "the first chunk is not JSON";
            return false;
        }
        // The first chunk of each kind counts; a second JSON or BIN chunk is passed over like an
        // unknown one.
        if (type == kJsonChunk && !hasJson) {
            jsonChunk = data;
            hasJson = true;
        } else if (type == kBinChunk && !hasBin) {
            bin = data;
            hasBin = true;
        }
        // The checks above keep this at or below the file's size, and the 8 bytes of the header
        // make sure the loop moves on even when a chunk is empty.
        at += 8 + static_cast<std::size_t>(length);
    }
    // Reached when the file ends right after its 12-byte header, as any other first chunk has
    // already been refused.
    if (!hasJson) {
        error = "no JSON chunk";
        return false;
    }
    // Checked before parsing, because the parsed tree takes memory in proportion to the text.
    if (jsonChunk.size() > kMaxGltfJsonBytes) {
        error = "the JSON chunk is " + std::to_string(jsonChunk.size()) + " bytes; at most " +
                std::to_string(kMaxGltfJsonBytes) + " are read";
        return false;
    }
    try {
        const json root = json::parse(jsonChunk.begin(), jsonChunk.end());
        // On false, `out` may still hold the lists read before the fault, so the caller has to go
        // by the result and not by the contents.
        return readJson(root, bin, hasBin, out, error);
    } catch (const json::exception& e) {
        error = std::string("the JSON chunk is not readable: ") + e.what();
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read the file";
    }
    // Reached through the two handlers alone; it drops whatever was read before the exception.
    out = {};
    return false;
}

}  // namespace engine
