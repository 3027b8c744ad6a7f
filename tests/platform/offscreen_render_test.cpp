/*
 * Checks the renderer by its pixels. The fixture opens an offscreen platform on the engine, a test
 * builds its scene there and calls frame(), and shoot() then renders, saves a PNG and reads it
 * back. That order matters, as the picture shows the scene as the last frame() left it. The
 * expected pixel positions are worked out by hand for a 1920x1080 picture, whose middle is (960,
 * 540). Where no offscreen GL context can be opened the tests are skipped.
 */
#ifdef CP_HAVE_SDL
// The renderer through SDL's offscreen driver (a real GL context, no display): what lands in
// the PNG, where, and in which colour.
#include <gmock/gmock.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/render/atmosphere.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/ui/graphics.h"
#include "engine/ui_fixture.h"
#include "platform/sdl/sdl_platform.h"

namespace {

using namespace uitest;
namespace fs = std::filesystem;

// Pixels lie row after row, three bytes each, with the top row first. at() does no range check, so
// x and y must be inside a picture that was loaded. In a 1920 wide picture (100, 980) starts at
// byte (980 * 1920 + 100) * 3 = 5645100.
struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> at(int x, int y) const {
        const auto i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Png readPng(const fs::path& file) {
    Png p;
    int n = 0;
    // The final 3 makes stb_image deliver RGB whatever the file holds, which is what the factor 3
    // in at() relies on; n receives the file's own channel count and is not used. A failed load
    // returns null and leaves rgb empty.
    unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 3);
    if (data) p.rgb.assign(data, data + static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 3);
    stbi_image_free(data);
    return p;
}

class OffscreenRender : public UiFixture {
  protected:
    void SetUp() override {
        platform = std::make_unique<platform::SdlPlatform>(eng, CP_CONTENT_DIR);
        platform::WindowConfig config;
        config.offscreen = true;
        config.width = 1920;
        config.height = 1080;
        std::string error;
        // A skip in SetUp keeps the test body from running, so the tests may use platform without
        // checking it.
        if (!platform->open(config, error)) GTEST_SKIP() << "no offscreen GL here: " << error;
    }
    Png shoot() {
        // The process id in the name keeps test programs running at the same time from overwriting
        // each other's picture.
        const fs::path file =
            fs::temp_directory_path() / ("cp-render-" + std::to_string(::getpid()) + ".png");
        platform->render();
        std::string error;
        // An EXPECT, since gtest's fatal assertions need a function returning void and this one
        // returns the picture.
        EXPECT_TRUE(platform->screenshot(file.string(), error)) << error;
        Png p = readPng(file);
        fs::remove(file);
        return p;
    }
    // As a member of the derived class it is destroyed before the UiFixture part, which provides
    // the eng it was built on.
    std::unique_ptr<platform::SdlPlatform> platform;
};

// Compares channel by channel with the tolerance included: for blue {0, 0, 255} and 2, a pixel {2,
// 2, 253} passes and {3, 0, 255} does not.
MATCHER_P2(NearColour, rgb, tolerance, "") {
    for (int i = 0; i < 3; ++i)
        if (std::abs(arg[static_cast<std::size_t>(i)] - rgb[static_cast<std::size_t>(i)]) > tolerance)
            return false;
    return true;
}

// Layout positions count from the middle with y up, so (x, y) lands on pixel (960 + x, 540 - y).
// The red square at (-860, 440) is therefore centred on pixel (100, 100), and the mask at (0,
// -300) on (960, 840).
TEST_F(OffscreenRender, CameraClearsAndUiRectanglesLandTopDownClippedAndBlended) {
    GameObject& camObj = eng.createObject("Camera");
    auto& cam = camObj.addComponent<Camera>();
    cam.setClearColour({0.f, 0.f, 1.f, 1.f});

    GameObject& ui = canvas("Ui");
    // A red square near the top left (y up in the layout: +440 is 100 px below the top edge).
    image(ui, "Red", {-860, 440}, {100, 100}).color = {1.f, 0.f, 0.f, 1.f};
    // Half-transparent white over the blue clear colour.
    image(ui, "Veil", {0, 0}, {100, 100}).color = {1.f, 1.f, 1.f, 0.5f};
    // A green bar inside a 100 px wide mask: only the middle 100 px show.
    GameObject& mask = rect(ui, "Mask", {0, -300}, {100, 100});
    mask.addComponent<RectMask>();
    image(mask, "Bar", {0, 0}, {600, 50}).color = {0.f, 1.f, 0.f, 1.f};
    frame();

    const Png p = shoot();
    ASSERT_EQ(p.w, 1920);
    ASSERT_EQ(p.h, 1080);
    // The veil is half white over blue: red and green become 0.5 * 255 = 127.5, about 128, while
    // blue stays at 255.
    const std::array<int, 3> blue{0, 0, 255}, red{255, 0, 0}, green{0, 255, 0}, veil{128, 128, 255};
    EXPECT_THAT(p.at(5, 5), NearColour(blue, 2));
    EXPECT_THAT(p.at(100, 100), NearColour(red, 2)) << "rows are written top first";
    // The red square's mirror image from top to bottom: a picture written upside down would show
    // red here.
    EXPECT_THAT(p.at(100, 980), NearColour(blue, 2));
    EXPECT_THAT(p.at(960, 540), NearColour(veil, 3));
    EXPECT_THAT(p.at(960, 840), NearColour(green, 2));
    // Pixel 1160 lies within the bar's own span of 660 to 1260 but outside the mask's 910 to 1010.
    EXPECT_THAT(p.at(960 + 200, 840), NearColour(blue, 2)) << "the mask clips the bar";
}

// No camera is created, so whatever lies behind the text has to stay darker than the threshold of
// 300 for the outside count to be zero.
TEST_F(OffscreenRender, TextIsDrawnInsideItsRectangle) {
    GameObject& ui = canvas("Ui");
    GameObject& box = rect(ui, "Label", {0, 0}, {600, 200});
    auto& t = box.addComponent<Text>();
    t.text = "City Patrol";
    t.fontSize = 80;
    t.color = {1.f, 1.f, 1.f, 1.f};
    t.alignment = TextAlign::MiddleCenter;
    frame();

    const Png p = shoot();
    int lit = 0, outside = 0;
    // Looks at one pixel in four, so the counts are about a quarter of the real areas.
    for (int y = 0; y < p.h; y += 2)
        for (int x = 0; x < p.w; x += 2) {
            const auto c = p.at(x, y);
            // White sums to 765; dim pixels, such as the faint rims of smoothed glyphs, are left
            // out of both counts.
            if (c[0] + c[1] + c[2] < 300) continue;
            // The 600x200 box around the middle: 960 - 300 to 960 + 300 across and 540 - 100 to
            // 540 + 100 down.
            const bool inside = x >= 660 && x < 1260 && y >= 440 && y < 640;
            (inside ? lit : outside)++;
        }
    EXPECT_GT(lit, 500) << "the glyphs cover part of the box";
    EXPECT_EQ(outside, 0);
}

// Texts and rectangles share one texture, so a screen full of labelled panels is a handful
// of draw calls, and each label still lands in its own panel.
TEST_F(OffscreenRender, AScreenOfLabelsAndPanelsTakesAHandfulOfDrawCalls) {
    GameObject& ui = canvas("Ui");
    for (int i = 0; i < 24; ++i) {
        // Six columns 320 apart and four rows 200 apart, with i / 6 as whole-number division.
        // Panels of 280x150 leave gaps between them, so none overlaps its neighbour.
        const Vec2 at{-800.f + static_cast<float>(i % 6) * 320.f, 300.f - static_cast<float>(i / 6) * 200.f};
        Image& panel = image(ui, "Panel" + std::to_string(i), at, {280, 150});
        panel.color = {0.1f, 0.1f, 0.3f, 1.f};
        auto& t = rect(panel.gameObject(), "Label", {0, 0}, {260, 120}).addComponent<Text>();
        t.text = "Label " + std::to_string(i);
        t.fontSize = 40;
        t.color = {1.f, 1.f, 1.f, 1.f};
        t.alignment = TextAlign::MiddleCenter;
    }
    frame();
    const Png p = shoot();
    // Read after shoot(), which does the rendering. The scene holds 24 panels and 24 labels, so
    // drawing each one separately would take 48 calls.
    EXPECT_LE(platform->uiDrawCalls(), 3) << "one texture for every label and panel";
    // The last label (row 4, column 6) is drawn in its panel.
    int lit = 0;
    // Panel 23 sits at layout (800, -300), which is pixel (1760, 840), and the loops cover its
    // label's 260x120 rectangle. The panel's own colour sums to about 128, far below 600, so the
    // count finds glyph pixels and not the panel.
    for (int y = 840 - 60; y < 840 + 60; ++y)
        for (int x = 1760 - 130; x < 1760 + 130; ++x)
            if (const auto c = p.at(x, y); c[0] + c[1] + c[2] > 600) ++lit;
    EXPECT_GT(lit, 100);
}

// No mesh is set on the renderer and no light is added, so the test relies on the engine's
// defaults for both.
TEST_F(OffscreenRender, InstancedBoxesTakeTheirColourAndTheLight) {
    GameObject& camObj = eng.createObject("Camera");
    camObj.addComponent<Camera>().setClearColour({0.f, 0.f, 0.f, 1.f});
    camObj.transform().setPosition({0.f, 0.f, -5.f});
    GameObject& box = eng.createObject("Box");
    auto& mr = box.addComponent<MeshRenderer>();
    mr.setColour({1.f, 0.5f, 0.f, 1.f});
    frame();

    const Png p = shoot();
    const auto c = p.at(960, 540);
    EXPECT_GT(c[0], 60) << "the box faces the camera in the middle";
    // Green is half of red in the box's colour and white light scales both alike, whatever the
    // brightness: with red at 200, green may be 97 to 103.
    EXPECT_NEAR(c[1] * 2.0, c[0], 6.0) << "its colour keeps its hue under white light";
    EXPECT_EQ(c[2], 0);
    EXPECT_THAT(p.at(10, 10), NearColour((std::array<int, 3>{0, 0, 0}), 1));
}

TEST_F(OffscreenRender, APointLightPoolsOnTheMiddleOfAQuadAndEmissionGlowsInTheDark) {
    // With no ambient light, what shows on the black background must come from the lamp or from
    // emission.
    eng.service<RenderScene>().setAmbient({0.f, 0.f, 0.f, 1.f});
    GameObject& camObj = eng.createObject("Camera");
    camObj.addComponent<Camera>().setClearColour({0.f, 0.f, 0.f, 1.f});
    camObj.transform().setPosition({0.f, 10.f, 0.f});
    camObj.transform().setEulerAngles({90.f, 0.f, 0.f});
    // A 30 m road whose corners no light reaches, a red light 1 m over its middle.
    GameObject& road = eng.createObject("Road");
    road.transform().setLocalScale({3.f, 1.f, 3.f});
    auto& plane = road.addComponent<MeshRenderer>();
    // The road's corners are about 21 m from its middle and the light reaches 4 m, so lighting
    // worked out at the corners and blended between them would leave the middle black.
    plane.setMesh("plane");
    plane.setColour({0.5f, 0.5f, 0.5f, 1.f});
    GameObject& lamp = eng.createObject("Lamp");
    lamp.transform().setPosition({0.f, 1.f, 0.f});
    auto& light = lamp.addComponent<Light>();
    light.setType(LightType::Point);
    light.setColour({1.f, 0.f, 0.f, 1.f});
    light.setRange(4.f);
    light.setGroundGlow(1.f);
    // A green content quad to the right that glows blue.
    auto quad = std::make_shared<engine::MeshAsset>();
    quad->data.positions = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}};
    quad->data.normals.assign(4, {0.f, 1.f, 0.f});
    quad->data.colours.assign(4, {0.f, 1.f, 0.f, 1.f});
    // Two triangles sharing the edge from 1 to 2 and wound the same way, so both show the same
    // side.
    quad->data.indices = {0, 1, 2, 1, 3, 2};
    // Middle and half size, written by hand; they have to agree with the positions above.
    quad->bounds = {{0, 0, 0}, {0.5f, 0, 0.5f}};
    GameObject& sign = eng.createObject("Sign");
    sign.transform().setPosition({3.f, 2.f, 0.f});
    sign.transform().setLocalScale({2.f, 1.f, 2.f});
    auto& glow = sign.addComponent<MeshRenderer>();
    glow.setModel(engine::Asset<engine::MeshAsset>(quad, "models/quad.glb"));
    glow.setEmission({0.f, 0.f, 1.f, 1.f});
    frame();

    const Png p = shoot();
    const auto middle = p.at(960, 540);
    EXPECT_GT(middle[0], 40) << "lit between the road's corners";
    EXPECT_LT(middle[1] + middle[2], 4);
    // For a 60 degree field of view this pixel is about 9 m left of the middle, still on the road
    // but well past the light's 4 m.
    EXPECT_THAT(p.at(100, 540), NearColour((std::array<int, 3>{0, 0, 0}), 2)) << "out of the light's reach";
    // The sign is 3 m to the right and 8 m below the camera. For a 60 degree field of view that is
    // 540 / tan(30) * 3 / 8 = 351 pixels right of 960.
    EXPECT_THAT(p.at(1311, 540), NearColour((std::array<int, 3>{0, 0, 255}), 2))
        << "green under red light is dark; the emission shows";
}

TEST_F(OffscreenRender, TheSkyDeepensFromTheHorizonUpAndTheHazeFillsBelowIt) {
    // Pitched down, so the horizon crosses a band of the sky's grid rather than its edge.
    constexpr float kPitch = 5;
    GameObject& camObj = eng.createObject("Camera");
    auto& cam = camObj.addComponent<Camera>();
    camObj.transform().setEulerAngles({kPitch, 0.f, 0.f});
    auto& air = eng.createObject("Air").addComponent<Atmosphere>();
    // From white at the horizon to blue overhead, blue stays full while red falls, so the red
    // channel tells how far the sky has deepened.
    air.setSky({0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f});
    frame();

    const Png p = shoot();
    const float halfHeight = std::tan(glm::radians(cam.fieldOfView() * 0.5f));
    // Looking down moves the horizon above the middle row. With a 60 degree field of view it is
    // 540 * (1 - 0.0875 / 0.577), row 458; taking the angle from the camera keeps the test right
    // if the default changes.
    const int horizon = static_cast<int>(540.f * (1.f - std::tan(glm::radians(kPitch)) / halfHeight));
    const std::array<int, 3> haze{255, 255, 255};
    EXPECT_THAT(p.at(960, horizon + 4), NearColour(haze, 2)) << "below the horizon";
    EXPECT_THAT(p.at(20, 1070), NearColour(haze, 2));
    EXPECT_THAT(p.at(960, horizon - 4), NearColour(haze, 12)) << "just above it, the sky is the haze";
    EXPECT_LT(p.at(960, horizon - 30)[0], 240) << "a band's height up it has deepened";
    EXPECT_LT(p.at(960, 5)[0], 120);
    EXPECT_GT(p.at(960, 5)[2], 250);
}

}  // namespace
#endif
