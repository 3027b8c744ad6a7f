// Content meshes: a .glb flattened into engine space, its errors, and how renderers of it
// reach the frame's draw data (instanced per mesh, batched when static).
#include "engine/render/mesh_asset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine/builtin_types.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/render/glb_document.h"
#include "engine/render/render_scene.h"
#include "tests/engine/core_support.h"
#include "tests/engine/glb_fixture.h"

using namespace engine;
using coretest::TempDir;
using coretest::writeFile;
using glbtest::Gltf;

namespace {

// Engine front faces wind so that cross(b - a, c - a) points against the outward normal.
void expectFrontFacing(const MeshData& d) {
    for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
        const Vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                   c = d.positions[d.indices[t + 2]];
        // For the corners (0,0,0) (-1,0,0) (0,1,0) the cross product is (0,0,-1); against the
        // normal (0,0,1) the dot product is -1, so the face passes. The first corner's normal
        // stands for the whole triangle.
        EXPECT_LT(glm::dot(glm::cross(b - a, c - a), d.normals[d.indices[t]]), 0) << "triangle " << t / 3;
    }
}

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

}  // namespace

TEST(MeshAsset, FlattensEveryNodeIntoEngineSpaceWithColoursAndOutwardFaces) {
    Gltf g;
    // A root moved and scaled, its child moved again; a second root as it is; a root that
    // mirrors (its faces must still face out).
    const int child = g.node({0, 0, 5}, {}, true);
    // The child was added first because a parent names its children by index. Being named here
    // keeps it out of the roots that glb() collects, so it is drawn once, under this parent.
    g.node({10, 0, 0}, {2, 2, 2}, false, {child});
    g.node({}, {}, true);
    g.node({0, 3, 0}, {-1, 1, 1}, true);
    MeshAsset mesh;
    std::string error;
    ASSERT_TRUE(readGlb(g.glb(), mesh, error)) << error;
    const MeshData& d = mesh.data;
    // Three nodes draw the triangle, three vertices each; the moved and scaled parent has no mesh
    // and adds none.
    ASSERT_EQ(d.positions.size(), 9u);
    ASSERT_EQ(d.indices.size(), 9u);
    // glTF's +X is our -X: the file's right-handed space mirrored.
    expectNear(d.positions[0], {-10, 0, 10});
    // The file's (1,0,0) becomes (1,0,5) in the child, (2,0,10) after the parent's scale,
    // (12,0,10) after its move, and X changes sign last.
    expectNear(d.positions[1], {-12, 0, 10});
    expectNear(d.positions[2], {-10, 2, 10});
    expectNear(d.positions[4], {-1, 0, 0});
    // The node's scale of -1 takes (1,0,0) to (-1,0,0), its move to (-1,3,0), and the change of
    // space turns X back to 1.
    expectNear(d.positions[7], {1, 3, 0});
    // Mirroring across X leaves a face that looks along Z looking along Z.
    for (const Vec3& n : d.normals) expectNear(n, {0, 0, 1});
    // The mirrored root is the hard case here: its negative scale reverses the winding, and the
    // reader has to reverse it again.
    expectFrontFacing(d);
    ASSERT_EQ(d.colours.size(), 9u);
    EXPECT_EQ(d.colours[0], Color(1, 0, 0, 1));
    // X runs from -12 to 1, Y from 0 to 4 and Z from 0 to 10 over the nine vertices; the extents
    // are half of each span.
    expectNear(mesh.bounds.centre, {-5.5f, 2, 5});
    expectNear(mesh.bounds.extents, {6.5f, 2, 5});

    Gltf plain(false);
    plain.node({}, {}, true);
    // Reads into the mesh that already holds nine vertices. Exactly three colours afterwards show
    // that a read replaces the old content.
    ASSERT_TRUE(readGlb(plain.glb(), mesh, error)) << error;
    EXPECT_EQ(mesh.data.colours, std::vector<Color>(3, Color(1.f)));  // white without COLOR_0
}

// Encodes three bytes at a time as four digits of six bits, padding a short last group with '='.
std::string base64(const std::vector<unsigned char>& bytes) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        const std::size_t held = std::min<std::size_t>(3, bytes.size() - i);  // bytes in this group
        // A group of n bytes gives n + 1 digits. The single byte 0x4D gives digits 19 and 16, then
        // two pads: "TQ==".
        for (std::size_t k = 0; k < 4; ++k) out += k <= held ? digits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// The buffer may be inside the JSON as a data URI instead of in the BIN chunk.
TEST(MeshAsset, ADataUriHoldsItsBufferInsideTheFile) {
    Gltf g;
    g.node({}, {}, true);
    const std::vector<unsigned char> inChunk = g.glb();
    g.doc["buffers"][0]["uri"] = "data:application/octet-stream;base64," + base64(g.bin);
    // An empty bin makes glbBytes leave out the BIN chunk, so the URI is now the sole source of
    // the data. The buffer's byteLength keeps its value and must match what the URI decodes to.
    g.bin.clear();
    MeshAsset fromChunk, fromUri;
    std::string error;
    ASSERT_TRUE(readGlb(inChunk, fromChunk, error)) << error;
    ASSERT_TRUE(readGlb(g.glb(), fromUri, error)) << error;
    EXPECT_EQ(fromUri.data.positions, fromChunk.data.positions);
    EXPECT_EQ(fromUri.data.colours, fromChunk.data.colours);
    EXPECT_EQ(fromUri.data.indices, fromChunk.data.indices);

    // Four characters make a complete group, so the length is right and the '*' is the one thing
    // wrong.
    g.doc["buffers"][0]["uri"] = "data:application/octet-stream;base64,AAA*";
    EXPECT_FALSE(readGlb(g.glb(), fromUri, error));
    EXPECT_NE(error.find("buffers[0].uri: a data: URI that is not valid base64"), std::string::npos) << error;
}

TEST(MeshAsset, BadFilesSayWhatIsWrong) {
    // Hands out a new valid model each time, so each case below carries just its own damage.
    auto good = [] {
        Gltf g;
        g.node({}, {}, true);
        return g;
    };
    struct Case {
        const char* label;
        std::vector<unsigned char> bytes;
        const char* expect;
    };
    std::vector<unsigned char> truncated = good().glb();
    // The header still gives the full length, which no longer agrees with the bytes at hand.
    truncated.resize(truncated.size() / 2);
    Gltf pastEnd(false);
    pastEnd.node({}, {}, true);
    // 40 positions of 12 bytes need 480, while the view holds 36.
    pastEnd.doc["accessors"][0]["count"] = 40;
    // Mode 1 is a list of lines in glTF; the fixture's default of 4 is triangles.
    Gltf lines(true, 1);
    lines.node({}, {}, true);
    Gltf badIndex = good();
    // Byte 50: after 36 bytes of positions, 12 of colours and the two of the first index. The low
    // byte comes first and the high one is 0, so the index reads as 7.
    badIndex.bin[sizeof(float) * 9 + 12 + 2] = 7;  // the second index: 7 of 3
    Gltf colourNowhere = good();
    colourNowhere.doc["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] = 7;
    // Two triangles of vertices, one of indices: every count is checked against the others.
    Gltf normalsShort = good();
    // The fixture starts with accessors 0 to 2, so this one becomes number 3, the number NORMAL
    // names below. It counts 2 where POSITION counts 3.
    normalsShort.accessor(0, 5126, 2, "VEC3", false);
    normalsShort.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 3;
    Gltf farAway = good();
    // Scale and move each fit in a float, but the corner at x = 1 lands at 6e38, past the largest
    // float of about 3.4e38.
    farAway.doc["nodes"][0]["scale"] = {3e38, 3e38, 3e38};
    farAway.doc["nodes"][0]["translation"] = {3e38, 0, 0};
    Gltf strided = good();
    strided.doc["bufferViews"][0]["byteStride"] = 2;
    Gltf noScene = good();
    // glb() adds a single scene and leaves an index that is already set alone, so 3 reaches the
    // file.
    noScene.doc["scene"] = 3;
    Gltf loop = good();
    loop.doc["nodes"][0]["children"] = {0};
    // Written by hand because glb() takes only nodes that are no one's child as roots; it would
    // find none here and the loop would not be visited.
    loop.doc["scenes"] = {{{"nodes", {0}}}};
    // 4096 vertices drawn 300 times: past the bound of vertices in all at the 257th copy.
    Gltf many(false);
    many.bin.assign(4096 * 12, 0);
    many.doc["buffers"][0]["byteLength"] = many.bin.size();
    many.doc["bufferViews"][0]["byteLength"] = many.bin.size();
    many.doc["accessors"][0]["count"] = 4096;
    // The new buffer of zeros has replaced the index data, so the primitive must draw its vertices
    // directly.
    many.doc["meshes"][0]["primitives"][0].erase("indices");
    // Names node 1, which the next line adds, 300 times. 256 copies of 4096 vertices are exactly
    // 1048576, so the copy after them crosses the bound.
    many.node({}, {}, false, std::vector<int>(300, 1));
    many.node({}, {}, true);
    Gltf wordy = good();
    // This string alone is as long as the bound, and the rest of the document pushes the chunk
    // past it.
    wordy.doc["asset"]["generator"] = std::string(kMaxGltfJsonBytes, 'x');
    // Overwrites four bytes, low byte first as in the file. The bytes are taken by value, so
    // okBytes stays intact for the next case.
    auto patched = [](std::vector<unsigned char> b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
        return b;
    };
    const std::vector<unsigned char> okBytes = good().glb();
    // In a .glb, offset 4 is the version and offset 12 the length of the JSON chunk. The text case
    // has 12 bytes, as many as the header, so it is refused for its content and not for being too
    // short.
    const std::vector<Case> cases = {
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a binary glTF"},
        {"truncated", truncated, "length"},
        {"version 1", patched(okBytes, 4, 1), "version 1"},
        {"JSON chunk past the end", patched(okBytes, 12, 1u << 30), "past the end of the file"},
        {"JSON that is not JSON", glbtest::glbBytes(nlohmann::json("x")), "not an object"},
        {"accessor past its buffer", pastEnd.glb(), "past the end"},
        {"no triangles", lines.glb(), "no triangles"},
        {"index past the vertices", badIndex.glb(), "index 7"},
        {"colours from a missing accessor", colourNowhere.glb(), "COLOR_0: 7 names nothing"},
        {"normals fewer than positions", normalsShort.glb(), "NORMAL and POSITION counts differ"},
        {"vertices out at infinity", farAway.glb(), "not a finite number"},
        {"a stride glTF does not allow", strided.glb(), "byteStride: 2"},
        {"a default scene that is not there", noScene.glb(), "scene: 3 names nothing"},
        {"a node inside itself", loop.glb(), "nests more than 64 levels"},
        {"too many vertices in all", many.glb(), "more than 1048576 vertices"},
        {"a JSON chunk past its bound", wordy.glb(), "the JSON chunk is 2097"},
    };
    for (const auto& c : cases) {
        // New for each case, so an error left from the case before cannot satisfy the search.
        MeshAsset mesh;
        std::string error;
        EXPECT_FALSE(readGlb(c.bytes, mesh, error)) << c.label;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.label << ": " << error;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}

TEST(MeshAsset, TemplatesLoadItByPathAndNameAMissingOrBadFile) {
    TempDir dir;
    Gltf g;
    g.node({}, {}, true);
    const auto bytes = g.glb();
    writeFile(dir / "models/tri.glb", std::string(bytes.begin(), bytes.end()));
    // Begins with the right four letters, so the reader has to look further than those to refuse
    // it.
    writeFile(dir / "models/bad.glb", "glTF but not really");
    auto renderer = [](const std::string& model) {
        return R"({"name": "T", "components": [{"type": "MeshRenderer", "fields": {"model": ")" + model +
               R"("}}]})";
    };
    writeFile(dir / "templates/ok.json", renderer("models/tri.glb"));
    writeFile(dir / "templates/missing.json", renderer("models/none.glb"));
    writeFile(dir / "templates/bad.json", renderer("models/bad.glb"));
    Engine e({dir.path().string(), {}});
    // Must come before the templates are loaded, since they name MeshRenderer by its type name.
    registerBuiltinTypes(e);
    std::string error;
    auto t = e.content().loadTemplate("templates/ok.json", error);
    ASSERT_TRUE(t) << error;
    const auto* r = t->root().getComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->model());
    EXPECT_EQ(r->meshKind(), MeshKind::Content);
    EXPECT_EQ(r->model()->data.indices.size(), 3u);
    EXPECT_FALSE(e.content().loadTemplate("templates/missing.json", error));
    EXPECT_NE(error.find("models/none.glb"), std::string::npos) << error;
    EXPECT_FALSE(e.content().loadTemplate("templates/bad.json", error));
    EXPECT_NE(error.find("models/bad.glb"), std::string::npos) << error;
    // The error has to name both files: the model that is bad and the template that asked for it.
    EXPECT_NE(error.find("templates/bad.json"), std::string::npos) << error;
}

TEST(MeshAsset, RenderersOfOneModelShareADrawAndStaticOnesBatchWithTheirColours) {
    Engine e;
    auto mesh = std::make_shared<MeshAsset>();
    mesh->path = "models/tri.glb";
    mesh->data.positions = {{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}};
    mesh->data.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh->data.colours = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    mesh->data.indices = {0, 1, 2};
    mesh->bounds = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    const Asset<MeshAsset> model(mesh, mesh->path);

    auto& cam = e.createObject("Cam").addComponent<Camera>();
    cam.gameObject().transform().setPosition({0, 0, -10});
    auto place = [&](const char* name, Vec3 at, bool isStatic,
                     GameObject* parent = nullptr) -> MeshRenderer& {
        auto& o = e.createObject(name, parent);
        o.transform().setPosition(at);
        o.setStatic(isStatic);
        auto& r = o.addComponent<MeshRenderer>();
        r.setModel(model);
        return r;
    };
    place("A", {0, 0, 0}, false).setEmission({1, 0, 0, 1});
    place("B", {2, 0, 0}, false);
    e.createObject("Box").addComponent<MeshRenderer>();  // a built-in cube beside them
    auto& root = e.createObject("City");
    place("S1", {0, 3, 0}, true, &root);
    place("S2", {0, -3, 0}, true, &root);
    // Combined before the step, so the frame already sees S1 and S2 as one batch and not as
    // instances.
    EXPECT_EQ(StaticBatchRoot::combine(root), 1);
    e.step(1.0 / 60);

    const auto& frame = e.service<RenderScene>().frame();
    ASSERT_EQ(frame.cameras.size(), 1u);
    const auto& groups = frame.cameras[0].groups;
    // One group for A and B, which share the model, and one for the cube. S1 and S2 appear in
    // neither because they are drawn by the batch.
    ASSERT_EQ(groups.size(), 2u);
    // The built-in cube has no model asset, which tells the groups apart without relying on their
    // order.
    const InstanceGroup& g = groups[0].model ? groups[0] : groups[1];
    EXPECT_EQ(g.model, mesh);
    EXPECT_EQ(g.mesh, "models/tri.glb");
    ASSERT_EQ(g.instances.size(), 2u);
    EXPECT_EQ(g.instances[0].emission, Color(1, 0, 0, 1));
    EXPECT_EQ(g.instances[1].emission, Color(0, 0, 0, 1));

    ASSERT_EQ(frame.batches.size(), 1u);
    const StaticBatch& b = *frame.batches[0].batch;
    EXPECT_EQ(b.mesh.positions.size(), 6u);
    ASSERT_EQ(b.mesh.colours.size(), 6u);
    // Vertices 3 to 5 are those of S2, so number 4 is its second corner, the green one.
    EXPECT_EQ(b.mesh.colours[4], Color(0, 1, 0, 1));
    // The first corner of S2 lies at the model's origin, so its y is the object's own -3: the
    // batch stores moved positions.
    EXPECT_NEAR(b.mesh.positions[3].y, -3.f, 1e-6f);
}

// A merged piece of scenery (thousands of vertices) is left as it is by the batcher: copying it
// would double its memory and lose the culling of its piece; small static models still combine.
TEST(MeshAsset, LargeMergedModelsStayOutOfStaticBatches) {
    Engine e;
    auto model = [](std::size_t triangles, const char* path) {
        auto mesh = std::make_shared<MeshAsset>();
        mesh->path = path;
        for (std::size_t i = 0; i < triangles * 3; ++i) {
            // The remainders keep x within 0 to 6 and y within 0 to 2, which is what the bounds
            // below state: centre (3,1,0), extents (3,1,0).
            mesh->data.positions.push_back({static_cast<float>(i % 7), static_cast<float>(i % 3), 0});
            mesh->data.normals.push_back({0, 0, -1});
            mesh->data.colours.push_back(Color(1, 1, 1, 1));
            // No vertex is shared, so a model has three vertices for each triangle: 1366 give 4098
            // and 1365 give 4095, one model on either side of the batcher's limit.
            mesh->data.indices.push_back(static_cast<std::uint32_t>(i));
        }
        mesh->bounds = {{3, 1, 0}, {3, 1, 0}};
        return Asset<MeshAsset>(mesh, path);
    };
    auto& root = e.createObject("City");
    const std::pair<const char*, Asset<MeshAsset>> pieces[] = {{"Chunk", model(1366, "city/chunk.glb")},
                                                               {"Prop", model(1365, "city/prop.glb")}};
    for (const auto& [name, asset] : pieces) {
        auto& o = e.createObject(name, &root);
        o.setStatic(true);
        o.addComponent<MeshRenderer>().setModel(asset);
    }
    EXPECT_EQ(StaticBatchRoot::combine(root), 1);
    EXPECT_FALSE(e.find("Chunk")->getComponent<MeshRenderer>()->isBatched());  // 4,098 vertices
    EXPECT_TRUE(e.find("Prop")->getComponent<MeshRenderer>()->isBatched());    // 4,095
}

TEST(MeshAsset, AViewTakesTheNearestLitPointLights) {
    Engine e;
    auto& cam = e.createObject("Cam").addComponent<Camera>();
    cam.gameObject().transform().setPosition({0, 0, 0});
    auto light = [&](const std::string& name, float x, float intensity, float range = 5) {
        auto& l = e.createObject(name).addComponent<Light>();
        l.setType(LightType::Point);
        l.gameObject().transform().setPosition({x, 0, 0});
        l.setIntensity(intensity);
        l.setRange(range);
        return &l;
    };
    light("Dark", 1, 0);  // a siren at rest: not taken
    // P0 stands at x = 100 and P9 at x = 10, so a higher number is nearer to the camera at the
    // origin.
    for (int i = 0; i < 10; ++i) light("P" + std::to_string(i), 100.f - 10.f * static_cast<float>(i), 1);
    light("Wide", 200, 1, 198);  // far, but its reach comes within 2 m
    // Left at its default type, it must not turn up among the point lights.
    e.createObject("Sun").addComponent<Light>();
    e.step(1.0 / 60);

    const auto& frame = e.service<RenderScene>().frame();
    std::vector<std::string> names;
    // The camera holds indices into the frame's lights, which are matched back to objects by range
    // and position: x = 10 gives (100 - 10) / 10, so P9.
    for (std::uint32_t i : frame.cameras[0].pointLights) {
        const auto& l = frame.lights[i];
        names.push_back(
            l.range > 100 ? "Wide" : "P" + std::to_string(static_cast<int>((100.f - l.position.x) / 10.f)));
    }
    // Ordered by distance less range: Wide at 200 - 198 = 2 comes before P9 at 10 - 5 = 5. The
    // view takes eight, so P2, P1 and P0 drop out.
    EXPECT_EQ(names, (std::vector<std::string>{"Wide", "P9", "P8", "P7", "P6", "P5", "P4", "P3"}));
}
