// The signature a window compares to skip drawing a frame that shows nothing new: equal for
// frames that look the same (whatever the frame counter), different for any change on screen.
#include "engine/render/frame_signature.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/render_scene.h"
#include "engine/ui/draw_list.h"

namespace {

using engine::FrameDrawData;
using engine::UiCanvasDraw;

// Checks that a frame's signature ignores the frame counter and reacts to each listed change of
// the picture. A Frame holds the scene's draw data and the UI canvases, and signature() feeds
// both, scene first, into a new FrameSignature, so no state carries over between calls. The frames
// start as equal copies from aMenu(), which means a differing signature can only come from the
// edit made afterwards.
struct Frame {
    FrameDrawData scene;
    std::vector<UiCanvasDraw> ui;
    std::uint64_t signature() const {
        engine::FrameSignature s;
        s.add(scene);
        s.add(ui);
        return s.value();
    }
};

// The edits below reach into this frame by index, so it needs a camera with a filled group, a
// line, a light, the text button as item 0 and the confetti as item 1. Reordering them would make
// an edit hit the wrong thing or run past the end of a vector.
Frame aMenu() {
    Frame f;
    engine::CameraDraw cam;
    cam.size = {1280.f, 720.f};
    engine::InstanceGroup cars;
    cars.mesh = "models/police_car.glb";
    cars.instances.push_back({engine::Mat4(1.f), engine::Color(1.f)});
    cam.groups.push_back(cars);
    f.scene.cameras.push_back(cam);
    f.scene.lines.push_back({{engine::Vec3(0.f), engine::Vec3(1.f)}});
    f.scene.lights.push_back({});
    UiCanvasDraw canvas;
    canvas.name = "Canvas";
    engine::UiDrawItem play;
    play.rect = {{50.f, 130.f}, {400.f, 225.f}};
    play.text = "PLAY";
    canvas.items.push_back(play);
    engine::UiDrawItem confetti;
    confetti.kind = engine::UiDrawItem::Kind::Particles;
    confetti.particles.push_back({});
    canvas.items.push_back(confetti);
    f.ui.push_back(canvas);
    return f;
}

TEST(FrameSignature, SameLookSameSignatureAnyChangeAnother) {
    const std::uint64_t menu = aMenu().signature();
    Frame next = aMenu();
    next.scene.frame = 12345;
    EXPECT_EQ(next.signature(), menu) << "the frame counter shows nothing";

    const std::pair<const char*, std::function<void(Frame&)>> changes[] = {
        {"camera moved", [](Frame& f) { f.scene.cameras[0].view[3][0] = 0.01f; }},
        {"car turned", [](Frame& f) { f.scene.cameras[0].groups[0].instances[0].world[0][2] = 0.1f; }},
        {"light bar flashed", [](Frame& f) { f.scene.cameras[0].groups[0].instances[0].emission.b = 1.f; }},
        {"another car",
         [](Frame& f) {
             // The new car equals the first one in place and colour, so just the number of
             // instances tells the two frames apart.
             f.scene.cameras[0].groups[0].instances.push_back({engine::Mat4(1.f), engine::Color(1.f)});
         }},
        {"line bent", [](Frame& f) { f.scene.lines[0].points[1].x = 2.f; }},
        {"light dimmed", [](Frame& f) { f.scene.lights[0].intensity = 0.5f; }},
        {"fog", [](Frame& f) { f.scene.fog.enabled = true; }},
        {"button pulsed", [](Frame& f) { f.ui[0].items[0].rect.max.x += 0.5f; }},
        {"text changed", [](Frame& f) { f.ui[0].items[0].text = "PLAY!"; }},
        {"faded", [](Frame& f) { f.ui[0].items[0].color.a = 0.9f; }},
        {"turned", [](Frame& f) { f.ui[0].items[0].rotation = 5.f; }},
        {"filled", [](Frame& f) { f.ui[0].items[0].fillAmount = 0.5f; }},
        {"confetti fell", [](Frame& f) { f.ui[0].items[1].particles[0].centre.y = 3.f; }},
        {"a panel more", [](Frame& f) { f.ui.push_back({}); }},
    };
    for (const auto& [what, change] : changes) {
        // A fresh menu for each edit keeps the changes from adding up, so a failure names the one
        // that went unnoticed.
        Frame f = aMenu();
        change(f);
        EXPECT_NE(f.signature(), menu) << what;
    }
}

}  // namespace
