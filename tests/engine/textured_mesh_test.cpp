// Content meshes with a texture: their coordinates and embedded image read from the .glb, what
// is wrong with either named, and static batches that keep them.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <limits>

#include "engine/core/engine.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/render_scene.h"
#include "tests/engine/glb_fixture.h"

using namespace engine;
using glbtest::Gltf;

namespace {

// A PNG of 2 x 2 pixels: red, green on the top row, blue, white below.
std::vector<unsigned char> tinyPng() {
    const unsigned char rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::vector<unsigned char> out;
    stbi_write_png_to_func(
        [](void* to, void* data, int size) {
            auto* v = static_cast<std::vector<unsigned char>*>(to);
            const auto* b = static_cast<const unsigned char*>(data);
            v->insert(v->end(), b, b + size);
        },
        &out, 2, 2, 4, rgba, 8);
    return out;
}

Gltf textured(const std::vector<unsigned char>& png = tinyPng()) {
    Gltf g;
    g.texture(png);
    g.node({}, {}, true);
    return g;
}

}  // namespace

TEST(TexturedMesh, ReadsItsCoordinatesAndItsImage) {
    MeshAsset mesh;
    std::string error;
    ASSERT_TRUE(readGlb(textured().glb(), mesh, error)) << error;
    EXPECT_EQ(mesh.data.uvs, (std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}));
    ASSERT_TRUE(mesh.texture);
    EXPECT_EQ(mesh.texture->width, 2);
    EXPECT_EQ(mesh.texture->height, 2);
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(decodeMeshTexture(*mesh.texture, rgba));
    ASSERT_EQ(rgba.size(), 16u);
    EXPECT_EQ(rgba[4 + 1], 255) << "top row first: green second";
    EXPECT_EQ(rgba[8 + 2], 255) << "blue starts the second row";

    // The same image in another file is the same texture to a renderer.
    MeshAsset again;
    ASSERT_TRUE(readGlb(textured().glb(), again, error)) << error;
    EXPECT_EQ(again.texture->key, mesh.texture->key);

    // Coordinates without a textured material are not kept: such a mesh draws as an untextured one.
    Gltf g = textured();
    g.doc["meshes"][0]["primitives"][0].erase("material");
    ASSERT_TRUE(readGlb(g.glb(), mesh, error)) << error;
    EXPECT_TRUE(mesh.data.uvs.empty());
    EXPECT_FALSE(mesh.texture);
}

// One loader's meshes that embed the same image hold one texture while any of them lives;
// a broken image is refused each time, never kept.
TEST(TexturedMesh, OneLoaderSharesAnImageWhileAMeshHoldsIt) {
    MeshTextureShare share;
    std::string error;
    auto read = [&](const Gltf& g) {
        MeshAsset mesh;
        EXPECT_TRUE(readGlb(g.glb(), mesh, error, &share)) << error;
        return mesh.texture;
    };
    auto first = read(textured());
    EXPECT_EQ(read(textured()), first);
    std::vector<unsigned char> other = tinyPng();
    other.push_back(0);  // bytes after the image's end: another file, the same pixels
    EXPECT_NE(read(textured(other)), first);
    first.reset();  // let go: the next read checks the image afresh
    auto fresh = read(textured());
    ASSERT_TRUE(fresh);
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(decodeMeshTexture(*fresh, rgba));

    std::vector<unsigned char> broken = tinyPng();
    for (std::size_t i = 40; i < broken.size() - 12; ++i) broken[i] ^= 0x5A;
    for (int k = 0; k < 2; ++k) {
        MeshAsset mesh;
        EXPECT_FALSE(readGlb(textured(broken).glb(), mesh, error, &share));
        EXPECT_NE(error.find("does not decode"), std::string::npos) << error;
    }
}

TEST(TexturedMesh, BadTexturesSayWhatIsWrong) {
    std::vector<unsigned char> broken = tinyPng();
    for (std::size_t i = 40; i < broken.size() - 12; ++i) broken[i] ^= 0x5A;  // the pixels' bytes
    std::vector<unsigned char> notPng = tinyPng();
    notPng[1] = 'X';
    struct Case {
        const char* label;
        Gltf file;
        const char* expect;
    };
    std::vector<Case> cases = {
        {"coordinates short", textured(), "TEXCOORD_0 and POSITION counts differ"},
        {"coordinates missing", textured(), "has no TEXCOORD_0"},
        {"coordinates not numbers", textured(), "not a finite number"},
        {"an image whose body does not decode", textured(broken), "does not decode"},
        {"not a PNG", textured(notPng), "not a PNG image"},
        {"a texture that is not there", textured(), "index: 3 names nothing"},
        {"an image that is not there", textured(), "source: 2 names nothing"},
        {"a material that is not there", textured(), "material: 4 names nothing"},
        {"an image in another file", textured(), "names a file"},
        {"an image that claims a coordinate set", textured(), "texCoord: 1 is out of range"},
        {"a mesh of two materials", textured(), "with and without a texture"}};
    auto primitive = [&](std::size_t i) -> nlohmann::json& {
        return cases[i].file.doc["meshes"][0]["primitives"][0];
    };
    const int uvAccessor = primitive(0)["attributes"]["TEXCOORD_0"];
    cases[0].file.doc["accessors"][uvAccessor]["count"] = 2;
    primitive(1)["attributes"].erase("TEXCOORD_0");
    {
        const int view = cases[2].file.doc["accessors"][uvAccessor]["bufferView"];
        const std::size_t at = cases[2].file.doc["bufferViews"][view]["byteOffset"];
        const float nan[2] = {std::numeric_limits<float>::quiet_NaN(), 0.f};
        std::memcpy(cases[2].file.bin.data() + at, nan, sizeof nan);
    }
    cases[5].file.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 3;
    cases[6].file.doc["textures"][0]["source"] = 2;
    primitive(7)["material"] = 4;
    cases[8].file.doc["images"][0] = {{"uri", "atlas.png"}};
    cases[9].file.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["texCoord"] = 1;
    {
        auto& mesh = cases[10].file.doc["meshes"][0]["primitives"];
        nlohmann::json plain = mesh[0];
        plain.erase("material");
        mesh.push_back(plain);
    }
    for (const auto& c : cases) {
        MeshAsset mesh;
        std::string error;
        EXPECT_FALSE(readGlb(c.file.glb(), mesh, error)) << c.label;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.label << ": " << error;
        EXPECT_FALSE(mesh.texture) << c.label;
    }
}

// Static meshes batch by texture as they do by colour: one batch samples one image, keeps every
// member's coordinates, and meshes without a texture stay out of it.
TEST(TexturedMesh, StaticBatchesKeepCoordinatesAndSeparateTextures) {
    Engine e;
    auto load = [](std::vector<unsigned char> bytes, const char* path) {
        auto mesh = std::make_shared<MeshAsset>();
        std::string error;
        EXPECT_TRUE(readGlb(bytes, *mesh, error)) << error;
        mesh->path = path;
        return Asset<MeshAsset>(mesh, path);
    };
    Gltf plainFile;
    plainFile.node({}, {}, true);
    const Asset<MeshAsset> a = load(textured().glb(), "city/a.glb"), b = load(textured().glb(), "city/b.glb"),
                           plain = load(plainFile.glb(), "city/plain.glb");
    auto& root = e.createObject("City");
    int n = 0;
    for (const Asset<MeshAsset>* m : {&a, &plain, &b}) {
        auto& o = e.createObject("Piece" + std::to_string(n), &root);
        o.transform().setPosition({static_cast<float>(n++), 0, 0});
        o.setStatic(true);
        o.addComponent<MeshRenderer>().setModel(*m);
    }
    EXPECT_EQ(StaticBatchRoot::combine(root), 2);
    e.createObject("Cam").addComponent<Camera>().gameObject().transform().setPosition({0, 0, -10});
    e.step(1.0 / 60);
    const auto& batches = e.service<RenderScene>().frame().batches;
    ASSERT_EQ(batches.size(), 2u);
    const StaticBatch& texturedBatch = batches[0].batch->texture ? *batches[0].batch : *batches[1].batch;
    const StaticBatch& plainBatch = batches[0].batch->texture ? *batches[1].batch : *batches[0].batch;
    ASSERT_TRUE(texturedBatch.texture);
    EXPECT_EQ(texturedBatch.texture->key, a->texture->key);
    EXPECT_EQ(texturedBatch.mesh.uvs, (std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(texturedBatch.mesh.positions.size(), 6u);
    EXPECT_TRUE(plainBatch.mesh.uvs.empty());
    EXPECT_FALSE(plainBatch.texture);
}
