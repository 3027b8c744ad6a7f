// Content loading errors: each names the file and the place in it. Also the --check-content run.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <functional>
#include <map>

#include "engine/builtin_types.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/ui/binding.h"
#include "engine/ui/sprite.h"
#include "packages/traffic/road_network.h"
#include "tests/engine/core_support.h"
#include "tests/engine/glb_fixture.h"

namespace {

using coretest::TempDir;
using coretest::writeFile;
namespace fs = std::filesystem;

// A component with one field of each kind the loader has to read: numbers, text, vector, object
// reference, asset and list. The tests break one field at a time and look for its name in the
// error.
class Widget : public engine::Behaviour {
  public:
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vec3 offset{0.f};
    // Written in JSON as an object's name, such as "A", and resolved among the objects of the
    // template being loaded.
    engine::Ref<engine::GameObject> target;
    engine::Asset<engine::Template> other;
    std::vector<engine::Binding> onUse;
    // The member names double as the JSON keys, so renaming a field here means changing the JSON
    // and the expected messages in the cases too.
    void reflect(engine::FieldVisitor& v) override {
        CP_FIELD(v, count);
        CP_FIELD(v, speed);
        CP_FIELD(v, label);
        CP_FIELD(v, offset);
        CP_FIELD(v, target);
        CP_FIELD(v, other);
        CP_FIELD(v, onUse);
    }
};

// Builds a template T whose child A is empty and whose child B carries one Widget. `fields` is
// pasted in as raw JSON, so a case can pass values of the wrong type. A gives references something
// to find, and puts the Widget at children[1].components[0].
std::string widget(const std::string& fields) {
    return R"({"name": "T", "children": [{"name": "A"}, {"name": "B", "components": [{"type": "Widget", "fields": )" +
           fields + "}]}]}";
}

struct BadCase {
    // Becomes the test's name, so it must be unique and made of letters and digits only, as
    // GoogleTest demands.
    const char* label;
    std::string text;                 // templates/t.json
    std::vector<std::string> expect;  // every one appears in the error
};

class ContentErrors : public ::testing::TestWithParam<BadCase> {};

// Every case loads the same templates/t.json with different text. The other files are there for
// the cases to refer to: a good template, one with a Widget to override, and two links leading out
// of the content folder.
TEST_P(ContentErrors, NameTheFileAndThePlace) {
    // A second temporary folder, so that what the links point at exists but lies outside the
    // content root. The refusal then comes from where the target is, not from its being missing.
    TempDir outside;
    writeFile(outside / "secret.json", R"({"name": "Secret"})");
    TempDir dir;
    const fs::path root = dir / "content";
    writeFile(root / "templates/t.json", GetParam().text);
    writeFile(root / "templates/ok.json", R"({"name": "Ok"})");
    writeFile(root / "templates/w.json", widget("{}"));
    fs::create_symlink(outside / "secret.json", root / "templates/link.json");
    fs::create_directory_symlink(outside.path(), root / "templates/ext");

    // The engine is made on the content folder, not on the temporary folder around it, so that
    // "../" in a path really leaves the content.
    engine::Engine e({root.string(), {}});
    e.types().add<Widget>("Widget");
    std::string error;
    EXPECT_FALSE(e.content().loadTemplate("templates/t.json", error));
    // All the wanted pieces must appear, in any order; the rest of the message is free to change.
    for (const auto& want : GetParam().expect) EXPECT_NE(error.find(want), std::string::npos) << error;
}

// The place of the Widget that widget() builds. It follows that function's layout: putting another
// child before B would change the index here.
const std::string kWhere = "templates/t.json.children[1].components[0] (Widget)";

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    ::testing::Values(
        BadCase{"Malformed", "{\"name\": \"T\",\n  \"tag\": }", {"templates/t.json", "line 2"}},
        BadCase{"NotAnObject", "[1]", {"templates/t.json: expected an object"}},
        BadCase{"UnknownKey", R"({"name": "T", "colour": 1})", {"templates/t.json: unknown key \"colour\""}},
        BadCase{"UnknownType",
                R"({"children": [{"components": [{"type": "Nope"}]}]})",
                {"templates/t.json.children[0].components[0]: unknown component type \"Nope\""}},
        BadCase{"UnknownField", widget(R"({"cuont": 1})"), {kWhere + ": no field named \"cuont\""}},
        BadCase{"TextForInt",
                widget(R"({"count": "three"})"),
                {kWhere + ".count: expected a 32-bit whole number"}},
        BadCase{"FloatForInt", widget(R"({"count": 1.5})"), {kWhere + ".count"}},
        BadCase{"HugeInt", widget(R"({"count": 18446744073709551615})"), {kWhere + ".count"}},
        BadCase{"TextForFloat", widget(R"({"speed": "fast"})"), {kWhere + ".speed: expected a number"}},
        BadCase{"FloatOverflow", widget(R"({"speed": 1e39})"), {kWhere + ".speed"}},
        BadCase{"NumberForText", widget(R"({"label": 3})"), {kWhere + ".label: expected a text"}},
        BadCase{"ShortVector", widget(R"({"offset": [1, 2]})"), {kWhere + ".offset: expected a list of 3"}},
        BadCase{"MissingObject", widget(R"({"target": "C"})"), {kWhere + ".target: no object \"C\""}},
        BadCase{"WrongEnabled",
                R"({"components": [{"type": "Widget", "enabled": 1}]})",
                {"templates/t.json.components[0].enabled: expected true or false"}},
        BadCase{
            "AssetLeavesFolder", widget(R"({"other": "../x.json"})"), {kWhere + ".other", "may not leave"}},
        BadCase{"AssetMissing",
                widget(R"({"other": "templates/none.json"})"),
                {kWhere + ".other", "no such file"}},
        BadCase{"TemplateLeavesFolder",
                R"({"template": "../secret.json"})",
                {"templates/t.json.template", "may not leave"}},
        BadCase{"TemplateAbsolute",
                R"({"template": "/etc/hostname"})",
                {"templates/t.json.template", "must be relative"}},
        BadCase{"SymlinkedFileLeaves",
                R"({"template": "templates/link.json"})",
                {"templates/t.json.template", "may not leave"}},
        BadCase{"SymlinkedFolderLeaves",
                R"({"children": [{"template": "templates/ext/secret.json"}]})",
                {"templates/t.json.children[0].template", "may not leave"}},
        BadCase{"RefersToItself",
                R"({"children": [{"template": "templates/t.json"}]})",
                {"templates/t.json.children[0].template", "refers to itself"}},
        BadCase{"OverrideWithoutTemplate",
                R"({"overrides": []})",
                {"templates/t.json.overrides: only a copy of a template"}},
        BadCase{
            "OverrideMissingObject",
            R"({"template": "templates/w.json", "overrides": [{"object": "C", "type": "Widget", "fields": {}}]})",
            {"templates/t.json.overrides[0].object: the copy has no \"C\""}},
        BadCase{
            "OverrideMissingComponent",
            R"({"template": "templates/w.json", "overrides": [{"object": "A", "type": "Widget", "fields": {}}]})",
            {"templates/t.json.overrides[0]: \"A\" has no Widget"}},
        BadCase{"OverrideWithoutFields",
                R"({"template": "templates/w.json", "overrides": [{"object": "B", "type": "Widget"}]})",
                {"templates/t.json.overrides[0]: expected"}},
        BadCase{"OverrideUnknownField",
                R"({"template": "templates/w.json",
                    "overrides": [{"object": "B", "type": "Widget", "fields": {"cuont": 1}}]})",
                {"templates/t.json.overrides[0] (Widget): no field named \"cuont\""}},
        BadCase{"OverrideMissingReference",
                R"({"template": "templates/w.json",
                    "overrides": [{"object": "B", "type": "Widget", "fields": {"target": "C"}}]})",
                {"templates/t.json.overrides[0] (Widget).target: no object \"C\""}}),
    [](const auto& p) { return std::string(p.param.label); });

// Content that would exhaust the stack or the memory is refused with a message naming the file.
struct LimitCase {
    const char* label;
    // Runs inside the test, not when the cases are listed, so each case writes into its own fresh
    // folder.
    std::function<void(const fs::path&)> write;  // the files, under the content folder
    std::string load;                            // what is loaded: a template, a sprite or "check"
    std::vector<std::string> expect;
};

// GoogleTest finds this by the parameter's namespace and uses it to show a case in its output.
// Without it the struct would be printed as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.label;
}

class ContentLimits : public ::testing::TestWithParam<LimitCase> {};

// Writes the case's files, then loads by one of three routes chosen by `load`: a full content
// check, a sprite for a name ending in .png, or else a template.
TEST_P(ContentLimits, AreContentErrors) {
    TempDir dir;
    const fs::path root = dir / "content";
    GetParam().write(root);
    engine::Engine e({root.string(), {}});
    // The cases use MeshRenderer, Image and RoadNetwork as well as Widget. Unregistered, they
    // would be refused as unknown types before the limit under test was reached.
    engine::registerBuiltinTypes(e);
    traffic::registerTrafficTypes(e);
    e.types().add<Widget>("Widget");
    std::string error;
    const std::string& what = GetParam().load;
    if (what == "check") {
        // The check returns a list of problems rather than a bool, so they are joined into one
        // text. With no problems the text is empty and the search for the wanted pieces fails the
        // test.
        for (const auto& p : e.content().checkAll()) error += p + "\n";
    } else if (what.ends_with(".png")) {
        EXPECT_FALSE(e.content().loadAs<engine::Sprite>(what, error));
    } else {
        EXPECT_FALSE(e.content().loadTemplate(what, error));
    }
    for (const auto& want : GetParam().expect)
        EXPECT_NE(error.find(want), std::string::npos) << want << " in: " << error;
}

// nested(2, "{}") gives {"children": [{"children": [{}]}]}. Each level adds an object and a list,
// so it counts twice towards the depth of the JSON but once towards the depth of objects.
std::string nested(int levels, const std::string& innermost) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"children": [)";
    s += innermost;
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// Template k holds ten copies of template k - 1: each level is ten times the one below.
void writeBomb(const fs::path& root) {
    // Counting the root, b0 makes 11 objects, b1 1 + 10 * 11 = 111, b2 1111, b3 11111 and b4
    // 111111. So b4 is the first over 65536, and the error names it although b6 is what was asked
    // for.
    writeFile(root / "templates/b0.json", R"({"children": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})");
    for (int k = 1; k <= 6; ++k) {
        std::string kids;
        for (int i = 0; i < 10; ++i)
            kids += std::string(i ? ", " : "") + R"({"template": "templates/b)" + std::to_string(k - 1) +
                    R"(.json"})";
        writeFile(root / ("templates/b" + std::to_string(k) + ".json"), R"({"children": [)" + kids + "]}");
    }
}

// The string is built from the iterators, so zero bytes inside the data are kept rather than
// ending it.
void writeBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    writeFile(file, std::string(bytes.begin(), bytes.end()));
}

// templates/m.json draws models/x.glb; the loader's errors are what the mesh is.
void writeMesh(const fs::path& root, const std::vector<unsigned char>& glb) {
    // The template is needed because a mesh is reached through a component's field. This lets a
    // case expect both names in the error: the template that asks and the mesh at fault.
    writeBytes(root / "models/x.glb", glb);
    writeFile(root / "templates/m.json",
              R"({"components": [{"type": "MeshRenderer", "fields": {"model": "models/x.glb"}}]})");
}

// The smallest good mesh: a single node that shows the triangle. The cases below spoil one thing
// in it, so that nothing else can cause the refusal.
glbtest::Gltf triangle() {
    glbtest::Gltf g;
    g.node({}, {}, true);
    return g;
}

// The triangle with its data said to be in the file `uri` names: never opened, whatever it is.
std::function<void(const fs::path&)> meshReading(std::function<std::string(const fs::path&)> uri) {
    // `uri` is captured by value because the returned function is kept in the case and runs long
    // after this call has ended.
    return [uri](const fs::path& root) {
        glbtest::Gltf g = triangle();
        // Calling `uri` also lets the case create the thing it names under models/, before the
        // mesh is written. The target then exists, and the refusal cannot be put down to a missing
        // file.
        g.doc["buffers"][0]["uri"] = uri(root);
        writeMesh(root, g.glb());
    };
}

// The triangle with one change to its JSON.
std::function<void(const fs::path&)> meshWith(std::function<void(glbtest::Gltf&)> change) {
    return [change](const fs::path& root) {
        // A fresh triangle on each run, so a change made by one case never shows in another.
        glbtest::Gltf g = triangle();
        change(g);
        writeMesh(root, g.glb());
    };
}

// What each of these cases must report: the template, the place in the mesh and the reason. The
// same text for a folder, a pipe or a path outside shows that the name itself is refused.
const std::vector<std::string> kMeshReadsAFile = {"templates/m.json", "models/x.glb: buffers[0].uri",
                                                  "a mesh may not read other files"};

// A PNG of noise (so it does not compress away), `keep` of its bytes, shown by an image.
void writeNoisePng(const fs::path& root, double keep) {
    // The PNG writer opens the file but makes no folders, so the folder has to be there first.
    fs::create_directories(root / "sprites");
    std::vector<unsigned char> pixels(64 * 64 * 4);
    // Multiplying spreads the index over the bits, and the cast keeps the low byte after the
    // shift. Index 1 gives 2654435761 >> 13 = 324027, stored as 187.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
    const fs::path file = root / "sprites/cut.png";
    stbi_write_png(file.c_str(), 64, 64, 4, pixels.data(), 64 * 4);
    // With `keep` at 0.5 the first half of the file stays. The header is whole and states a fair
    // size, so the fault shows only when the pixels are decoded.
    fs::resize_file(file, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(file)) * keep));
    writeFile(root / "templates/i.json",
              R"({"components": [{"type": "Image", "fields": {"sprite": "sprites/cut.png"}}]})");
}

// A PNG's signature and a header saying 8192 x 8192 RGBA: 256 MB once decoded, a few bytes here.
void writePngBomb(const fs::path& root) {
    // Each side is exactly at the limit of 8192, so the side check lets it through and only the
    // decoded size, 8192 * 8192 * 4 bytes, can refuse it.
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0,
                                    13,   'I', 'H', 'D', 'R',  0,    0,    0x20, 0, 0, 0,
                                    0x20, 0,   8,   6,   0,    0,    0,    0,    0, 0, 0};
    b.insert(b.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    writeBytes(root / "sprites/bomb.png", b);
}

// A map whose one lane has `points`, driven by the template's road network.
std::function<void(const fs::path&)> laneOf(const std::string& points) {
    // `points` is raw JSON, captured by value for a later run. The lane is joined to itself so
    // that the graph has a junction, leaving the points as the one thing wrong.
    return [points](const fs::path& root) {
        writeFile(root / "city/g.json",
                  R"({"lanes": [{"id": "L", "points": )" + points +
                      R"(}], "junctions": [{"id": "J", "connections": [["L", "L"]]}], "entries": []})");
        writeFile(root / "templates/r.json",
                  R"({"components": [{"type": "RoadNetwork", "fields": {"graph": "city/g.json"}}]})");
    };
}

// Some limits guard the type a number ends up in. 1e400 is past a double, so the JSON reader
// refuses it. 1e39 fits a double but not a float, so the lane reader does. Lane ends at -3e38 and
// 3e38 each fit a float, but the 6e38 between them does not. An offset of 2^63 is one more than a
// signed 64-bit number holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLimits,
    ::testing::Values(
        LimitCase{"NumberOutOfRange",
                  [](const fs::path& r) { writeFile(r / "templates/t.json", widget(R"({"speed": 1e400})")); },
                  "templates/t.json",
                  {"templates/t.json: ", "number overflow", "1e400"}},
        LimitCase{"DeepChildren",
                  [](const fs::path& r) { writeFile(r / "templates/t.json", nested(20000, "{}")); },
                  "templates/t.json",
                  {"templates/t.json: nested more than 128 levels deep"}},
        LimitCase{"DeepAcrossTemplates",
                  [](const fs::path& r) {
                      // Each file alone is about 80 levels of JSON, under the limit of 128. Put
                      // together they are about 80 objects deep, over the limit of 64, so only a
                      // count carried across templates catches it.
                      writeFile(r / "templates/inner.json", nested(40, "{}"));
                      writeFile(r / "templates/t.json",
                                nested(40, R"({"template": "templates/inner.json"})"));
                  },
                  "templates/t.json",
                  {"templates/t.json.children[0]", "objects nested more than 64 levels deep"}},
        LimitCase{"LongChainOfTemplates",
                  [](const fs::path& r) {
                      // c0 names c1 and so on up to c40, 41 files in all, which is more than the
                      // 32 allowed. No file is reached twice, so the check for a template that
                      // refers to itself cannot be what stops it.
                      for (int i = 0; i < 40; ++i)
                          writeFile(r / ("templates/c" + std::to_string(i) + ".json"),
                                    R"({"template": "templates/c)" + std::to_string(i + 1) + R"(.json"})");
                      // Ends the chain with a good file, so that its length is the only fault.
                      writeFile(r / "templates/c40.json", "{}");
                  },
                  "templates/c0.json",
                  {"nested inside more than 32 other files"}},
        LimitCase{"TemplateBomb",
                  writeBomb,
                  "templates/b6.json",
                  {"templates/b4.json", "expands to more than 65536 objects"}},
        LimitCase{"HugePng",
                  [](const fs::path& r) {
                      fs::create_directories(r / "sprites");
                      // One pixel over the limit in width and a single row high: the side is
                      // refused although the image is tiny in memory.
                      std::vector<unsigned char> row(8193 * 4, 255);
                      stbi_write_png((r / "sprites/big.png").c_str(), 8193, 1, 4, row.data(), 8193 * 4);
                  },
                  "sprites/big.png",
                  {"sprites/big.png: the image is 8193 x 1 pixels; at most 8192 a side"}},
        // Meshes are untrusted: a buffer may name no other file, whatever it is (nothing is opened).
        LimitCase{"MeshBufferNamesAFolder", meshReading([](const fs::path& r) {
                      fs::create_directories(r / "models/folder");
                      return std::string("folder");
                  }),
                  "templates/m.json", kMeshReadsAFile},
        LimitCase{"MeshBufferNamesAFifo", meshReading([](const fs::path& r) {
                      fs::create_directories(r / "models");
                      // Opening a pipe for reading waits until something writes to it, and nothing
                      // here does. A loader that tried to open it would hang the test instead of
                      // failing it.
                      EXPECT_EQ(::mkfifo((r / "models/pipe").c_str(), 0600), 0);
                      return std::string("pipe");
                  }),
                  "templates/m.json", kMeshReadsAFile},
        LimitCase{"MeshBufferNamesAHugeFile", meshReading([](const fs::path& r) {
                      // The file is made empty first because resize_file works only on a file that
                      // exists.
                      writeFile(r / "models/huge.bin", "");
                      fs::resize_file(r / "models/huge.bin",
                                      std::uintmax_t{8} << 30);  // sparse: no disk used
                      return std::string("huge.bin");
                  }),
                  "templates/m.json", kMeshReadsAFile},
        LimitCase{"MeshBufferNamesAnAbsolutePath",
                  meshReading([](const fs::path& r) { return (r / "templates/m.json").string(); }),
                  "templates/m.json", kMeshReadsAFile},
        LimitCase{"MeshBufferLeavesTheFolder",
                  meshReading([](const fs::path&) { return std::string("../../secret.bin"); }),
                  "templates/m.json", kMeshReadsAFile},
        // What once threw out of the mesh library: a BIN chunk given to a buffer of no bytes.
        LimitCase{"MeshBufferOfNoBytes",
                  meshWith([](glbtest::Gltf& g) { g.doc["buffers"][0]["byteLength"] = 0; }),
                  "templates/m.json",
                  {"models/x.glb: bufferViews[0]: runs past the end of buffer 0"}},
        // Seven nodes, each listing the next 20 times: 20^6 copies of the triangle, refused at
        // the 4097th node copy, before the vertices of more than that many are held.
        LimitCase{"MeshNodeFanOut",
                  [](const fs::path& r) {
                      glbtest::Gltf g;
                      // Node i lists node i + 1 twenty times; the parentheses make a vector of 20
                      // equal entries. The mesh file stays small while its copies multiply to 20^6
                      // = 64000000.
                      for (int i = 0; i < 6; ++i) g.node({}, {}, false, std::vector<int>(20, i + 1));
                      g.node({}, {}, true);
                      writeMesh(r, g.glb());
                  },
                  "templates/m.json",
                  {"models/x.glb: more than 4096 node copies"}},
        LimitCase{"MeshChunkPastTheEnd",
                  [](const fs::path& r) {
                      auto bytes = triangle().glb();
                      // The BIN chunk's length, after the header and the JSON chunk: 4 bytes too many.
                      const std::size_t at = 20 + (bytes[12] | bytes[13] << 8 | bytes[14] << 16);
                      // Only the lowest byte is changed, which adds 4 as long as that byte is
                      // below 252; above that it would wrap and make the length smaller.
                      bytes[at] = static_cast<unsigned char>(bytes[at] + 4);
                      writeMesh(r, bytes);
                  },
                  "templates/m.json",
                  {"models/x.glb: the chunk at byte", "past the end of the file"}},
        LimitCase{"MeshNegativeAccessorOffset",
                  meshWith([](glbtest::Gltf& g) { g.doc["accessors"][0]["byteOffset"] = -4; }),
                  "templates/m.json",
                  {"models/x.glb: accessors[0].byteOffset: -4 is negative"}},
        LimitCase{"MeshAccessorOffsetPastItsView",
                  meshWith([](glbtest::Gltf& g) { g.doc["accessors"][0]["byteOffset"] = 40; }),
                  "templates/m.json",
                  {"models/x.glb: accessors[0].byteOffset: 40 is past the end of buffer view 0"}},
        LimitCase{
            "MeshAccessorOffsetHuge",
            meshWith([](glbtest::Gltf& g) { g.doc["accessors"][0]["byteOffset"] = std::uint64_t{1} << 63; }),
            "templates/m.json",
            {"models/x.glb: accessors[0].byteOffset: 9223372036854775808 is out of range"}},
        // A content check decodes every image it will show, and a header alone refuses a bomb.
        LimitCase{"TruncatedPng",
                  [](const fs::path& r) { writeNoisePng(r, 0.5); },
                  "check",
                  {"templates/i.json", "sprites/cut.png: not a readable image"}},
        LimitCase{"PngBomb",
                  writePngBomb,
                  "sprites/bomb.png",
                  {"sprites/bomb.png: the image is 8192 x 8192 pixels, 256 MB decoded; at most 64 MB"}},
        LimitCase{"LaneOfZeroLength",
                  laneOf("[[5, 0, 5], [5, 0, 5], [5, 0, 5]]"),
                  "check",
                  {"city/g.json.lanes[0].points: the lane has zero length"}},
        LimitCase{"LaneAtInfinity",
                  laneOf("[[0, 0, 0], [1e39, 0, 0]]"),
                  "check",
                  {"city/g.json.lanes[0].points[1][0]: 1e+39 is not a finite coordinate"}},
        LimitCase{"LaneTooLongToMeasure",
                  laneOf("[[-3e38, 0, 0], [3e38, 0, 0]]"),
                  "check",
                  {"city/g.json.lanes[0].points: the lane is too long to measure"}},
        LimitCase{"EmptySceneList",
                  [](const fs::path& r) { writeFile(r / "scenes/build.json", R"({"build": []})"); },
                  "check",
                  {"scenes/build.json: the build list is empty"}}),
    [](const auto& p) { return std::string(p.param.label); });

// The counterpart to the failing cases: the same template shape with good values, so those
// refusals cannot come from the shape itself.
TEST(ContentLoad, GoodTemplateLoadsWithItsValues) {
    TempDir dir;
    writeFile(dir / "templates/ok.json", R"({"name": "Ok"})");
    writeFile(dir / "templates/t.json",
              widget(R"({"count": -3, "speed": 2.5, "label": "hi", "offset": [1, 2, 3],
                                                     "target": "A", "other": "templates/ok.json"})"));
    engine::Engine e({dir.path().string(), {}});
    e.types().add<Widget>("Widget");
    std::string error;
    auto t = e.content().loadTemplate("templates/t.json", error);
    ASSERT_TRUE(t) << error;
    auto* w = t->root().findChild("B")->getComponent<Widget>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->count, -3);
    EXPECT_EQ(w->speed, 2.5f);
    EXPECT_EQ(w->label, "hi");
    EXPECT_EQ(w->offset, engine::Vec3(1, 2, 3));
    // The name is resolved to the object in this template's own tree, and compared by address.
    EXPECT_EQ(w->target.get(), t->root().findChild("A"));
    EXPECT_EQ(w->other->name(), "Ok");
}

// An override sets the fields it names on a copy's component, reads its references in the
// template holding the copy, and leaves the copied template and its other copies as they were.
TEST(ContentLoad, OverridesSetFieldsOfACopyAndReachTheHoldingTemplate) {
    TempDir dir;
    // The count, the label and the list entry's arg are set here so that the test can tell what an
    // override replaces from what it leaves alone.
    writeFile(dir / "templates/w.json", widget(R"({"count": 1, "label": "kept", "target": "A",
                                                   "onUse": [{"class": "Widget", "op": "a", "arg": "1"}]})"));
    // Pad exists only in this template, not in w.json, so the override's references resolve only
    // if they are looked up here. Plain is a second copy without overrides, to show that nothing
    // leaks from Wired.
    writeFile(dir / "templates/s.json", R"({"name": "S", "children": [{"name": "Pad"},
        {"name": "Wired", "template": "templates/w.json",
         "overrides": [{"object": "B", "type": "Widget", "fields": {"count": 7, "target": "Pad",
                        "onUse": [{"target": "Pad", "class": "Widget", "op": "b"}]}}]},
        {"name": "Plain", "template": "templates/w.json"}]})");
    engine::Engine e({dir.path().string(), {}});
    e.types().add<Widget>("Widget");
    std::string error;
    auto s = e.content().loadTemplate("templates/s.json", error);
    ASSERT_TRUE(s) << error;
    engine::GameObject& copy = e.instantiate(*s);
    // The same checks run on the loaded prototype and on an instance of it. Looking each target up
    // under `root` proves that the instance's references point into its own tree, not back into
    // the prototype. The cast gives both list entries one pointer type.
    for (const engine::GameObject* root : {&s->root(), static_cast<const engine::GameObject*>(&copy)}) {
        const auto* wired = root->findChild("Wired/B")->getComponent<Widget>();
        EXPECT_EQ(wired->count, 7);
        EXPECT_EQ(wired->label, "kept");
        EXPECT_EQ(wired->target.get(), root->findChild("Pad"));
        // A list set is set whole: nothing of the copy's own entry stays.
        ASSERT_EQ(wired->onUse.size(), 1u);
        EXPECT_EQ(wired->onUse[0].op, "b");
        // The copied entry had arg "1" and the override gives none, so an empty text shows that
        // the entries were not merged.
        EXPECT_EQ(wired->onUse[0].arg, "");
        EXPECT_EQ(wired->onUse[0].target.get(), root->findChild("Pad"));
        const auto* plain = root->findChild("Plain/B")->getComponent<Widget>();
        EXPECT_EQ(plain->count, 1);
        EXPECT_EQ(plain->target.get(), root->findChild("Plain/A"));
        ASSERT_EQ(plain->onUse.size(), 1u);
        EXPECT_EQ(plain->onUse[0].arg, "1");
    }
    // Asks for the copied template itself, whose count must still be 1 and not the 7 set on the
    // copy.
    auto w = e.content().loadTemplate("templates/w.json", error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->root().findChild("B")->getComponent<Widget>()->count, 1);
}

// A template field waits for its first use; a content check loads it at once, so a broken one
// is still found there, and a path naming no file is refused when the owner loads.
TEST(ContentLoad, TemplateFieldsLoadOnFirstUseAndOnceForEveryCopy) {
    TempDir dir;
    writeFile(dir / "templates/ok.json", R"({"name": "Ok"})");
    // Cut off in the middle of an object, so the file exists but cannot be parsed.
    writeFile(dir / "templates/broken.json", "{\"name\": ");
    writeFile(dir / "templates/t.json", widget(R"({"other": "templates/ok.json"})"));
    writeFile(dir / "templates/u.json", widget(R"({"other": "templates/broken.json"})"));
    engine::Engine e({dir.path().string(), {}});
    e.types().add<Widget>("Widget");
    std::string error;
    auto t = e.content().loadTemplate("templates/t.json", error);
    ASSERT_TRUE(t) << error;
    // Held by reference, so that the later calls to pending() see the prototype's field as it is
    // then.
    const auto& other = t->root().findChild("B")->getComponent<Widget>()->other;
    EXPECT_TRUE(other.pending());
    engine::GameObject& copy = e.instantiate(*t);
    const auto& copied = copy.findChild("B")->getComponent<Widget>()->other;
    // Testing the field as a bool counts as a use and loads the template.
    ASSERT_TRUE(copied);            // the first use loads it ...
    EXPECT_FALSE(other.pending());  // ... for the prototype too
    EXPECT_EQ(other.get(), copied.get());
    EXPECT_EQ(copied->name(), "Ok");

    // The broken file fails where it is used, with its message in the log, and only once.
    auto u = e.content().loadTemplate("templates/u.json", error);
    // The owner loads although its field names a broken template: at this point the file has only
    // to exist.
    ASSERT_TRUE(u) << error;
    const auto& bad = u->root().findChild("B")->getComponent<Widget>()->other;
    // This first use fails by giving false. The message goes to the log because there is no
    // `error` to fill here.
    EXPECT_FALSE(bad);
    EXPECT_TRUE(e.log().contains("templates/broken.json", engine::LogLevel::Error));
    // A failed load also ends the waiting, so the file is not tried again at each use.
    EXPECT_FALSE(bad.pending());

    // A new engine, so nothing the first one has loaded or given up on can affect the check.
    engine::Engine checking({dir.path().string(), {}});
    checking.types().add<Widget>("Widget");
    const auto problems = checking.content().checkAll();
    // The list is printed into one text, so the test need not know which entry holds the problem
    // or how many there are.
    EXPECT_NE(
        ::testing::PrintToString(problems).find("templates/u.json.children[1].components[0] (Widget).other"),
        std::string::npos)
        << ::testing::PrintToString(problems);
}

// Runs the game itself with --check-content, so the exit status and the output are tested as well
// as the loader.
TEST(ContentCheck, BadFolderFailsWithEveryProblemGoodFolderPasses) {
    TempDir dir;
    const fs::path root = dir / "content";
    writeFile(root / "templates/broken.json", "{\"name\": ");
    writeFile(root / "templates/unknown.json", R"({"components": [{"type": "NoSuchBehaviour"}]})");
    writeFile(root / "templates/escape.json", R"({"template": "../../etc/hostname"})");
    // The missing template is two steps away: the build list names the scene, and an object in the
    // scene names the template. The check has to follow both to find it.
    writeFile(root / "scenes/build.json", R"({"build": ["scenes/main.json"]})");
    writeFile(root / "scenes/main.json",
              R"({"name": "Main", "objects": [{"template": "templates/gone.json"}]})");

    auto bad = coretest::runGame("--check-content --data " + root.string());
    EXPECT_NE(bad.status, 0);
    // The pieces come from four separate faults, so a run that stopped at the first would miss
    // some. They are looked for on the error stream, while the good run's "content OK" is on the
    // normal output.
    for (const char* want : {"templates/broken.json", "templates/unknown.json.components[0]",
                             "NoSuchBehaviour", "templates/escape.json.template", "may not leave",
                             "scenes/main.json.objects[0]", "templates/gone.json"})
        EXPECT_NE(bad.err.find(want), std::string::npos) << want << " in:\n" << bad.err;

    // The shipped content is the good folder: it holds the configuration the game checks too.
    auto good = coretest::runGame("--check-content --data " CP_CONTENT_DIR);
    // The error output is shown on failure, so a fault in the shipped content can be read straight
    // from the test's report.
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_NE(good.out.find("content OK"), std::string::npos);
}

}  // namespace
