// The map view: the big map's pan and pinch inside the city's bounds, and the switch between
// minimap and big map.
#include <gtest/gtest.h>

#include "app/wiring.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "game/gameplay/game_ui.h"
#include "game/gameplay/pinch_zoom.h"

namespace {

using namespace engine;

// Sets up a camera that looks straight down and a PinchZoom that moves it. The tests feed touches
// or the wheel through Input, run a frame and then read the camera's position and size.
class MapViewTest : public ::testing::Test {
  protected:
    Engine engine{{CP_CONTENT_DIR, {}}};
    GameObject* view = nullptr;
    Camera* cam = nullptr;

    MapViewTest() {
        app::registerEverything(engine);
        engine.log().setSink(nullptr);
        GameObject& v = engine.createObject("BigMapView");
        // Placed away from the origin on purpose, so that a test can see the component move the
        // camera there when it awakes.
        v.transform().setPosition({50, 100, 50});
        v.transform().setEulerAngles({90, 0, 0});
        cam = &v.addComponent<Camera>();
        cam->setOrthographic(true);
        cam->setOrthographicSize(100);
        cam->setEnabled(false);  // a window for the map: it never draws
        view = &v;
        // Made as a template copy is: fields first, then awake when it comes alive.
        GameObject& holder = engine.createObject("BigMap");
        holder.setActive(false);
        auto& z = holder.addComponent<game::PinchZoom>();
        z.cam = Ref<Camera>(cam);
        z.minCamSize = 40;
        z.maxCamSize = 400;
        holder.setActive(true);
        frame();
    }
    void frame() { engine.step(1.0 / 60.0); }
    void finger(int id, PointerAction a, Vec2 at) { engine.service<Input>().queueTouch(id, a, at); }
    // Gives the world point below a pixel for the camera's present position and size, so results
    // taken before and after a pan can be compared.
    Vec3 under(Vec2 px) {
        return cam->screenToWorldPoint({px.x, px.y, 0}, engine.service<RenderScene>().sizeFor(*cam));
    }
};

// The first point breaks one limit on each axis: x rises from -500 to -200, y drops from 300 to
// 190 and z drops from 900 to 460. The second lies inside and comes back unchanged, negative
// values included.
TEST_F(MapViewTest, ClampsEachCoordinateOnItsOwn) {
    EXPECT_EQ(game::PinchZoom::ClampCamera({-500, 300, 900}), Vec3(-200, 190, 460));
    EXPECT_EQ(game::PinchZoom::ClampCamera({10, -20, -30}), Vec3(10, -20, -30));
    EXPECT_EQ(view->transform().position(), Vec3(0.f)) << "placed at the origin when made";
}

TEST_F(MapViewTest, APanKeepsThePointUnderTheFingerAndStopsAtTheBounds) {
    finger(0, PointerAction::Down, {600, 300});
    frame();
    // Taken before the finger moves; after the move the same world point has to lie under the new
    // pixel. Only x and z are compared, as the camera looks along y.
    const Vec3 grabbed = under({600, 300});
    finger(0, PointerAction::Move, {700, 380});
    frame();
    const Vec3 now = under({700, 380});
    EXPECT_NEAR(now.x, grabbed.x, 1e-3f);
    EXPECT_NEAR(now.z, grabbed.z, 1e-3f);
    EXPECT_NE(view->transform().position(), Vec3(0.f));
    // Swings the finger between x 100 and 1300 for thirty frames, so the camera is dragged hard
    // both ways; after that it must still lie within 200 in x and 460 in z.
    for (int i = 0; i < 30; ++i) {
        finger(0, PointerAction::Move, {700.f + (i % 2 ? 1 : -1) * 600.f, 380});
        frame();
    }
    const Vec3 p = view->transform().position();
    EXPECT_LE(std::abs(p.x), 200.f);
    EXPECT_LE(std::abs(p.z), 460.f);
    finger(0, PointerAction::Up, {100, 380});
    frame();
}

TEST_F(MapViewTest, APinchZoomsFromWhereItBeganAndKeepsWithinTheSizes) {
    // Away from the origin, so that returning to the place where the pinch began differs from
    // simply being reset.
    view->transform().setPosition({30, 0, 40});
    finger(0, PointerAction::Down, {600, 360});
    frame();
    finger(1, PointerAction::Down, {700, 360});  // 100 px apart
    frame();
    finger(1, PointerAction::Move, {800, 360});  // 200 px: twice as far, half the size
    frame();
    // The size scales with the starting distance over the present one: 100 * 100 / 200 = 50.
    EXPECT_NEAR(cam->orthographicSize(), 50, 1e-3f);
    EXPECT_EQ(view->transform().position(), Vec3(30, 0, 40)) << "back where the second finger touched";
    finger(1, PointerAction::Move, {801, 360});  // still apart: every move zooms again
    frame();
    // Scaling from the original size would give about 49.8. The zoom is applied to the current 50
    // instead: 50 * 100 / 201 is about 24.9, which the minimum raises to 40.
    EXPECT_NEAR(cam->orthographicSize(), 40, 1e-3f) << "down to the smallest size";
    EXPECT_FALSE(cam->enabled()) << "the map camera never draws the world";
}

TEST_F(MapViewTest, TheMouseWheelZoomsWithinTheSizes) {
    auto& input = engine.service<Input>();
    input.queueWheel(2);  // two notches up: in by a tenth each
    frame();
    // Two notches in shrink the size by a tenth each: 100 * 0.9 * 0.9 = 81.
    EXPECT_NEAR(cam->orthographicSize(), 81, 1e-3f);
    // A frame without new wheel input must leave the size alone.
    frame();
    EXPECT_NEAR(cam->orthographicSize(), 81, 1e-3f) << "a notch zooms once";
    // Forty notches out would go far beyond the limit, so the size ends at maxCamSize.
    input.queueWheel(-40);
    frame();
    EXPECT_NEAR(cam->orthographicSize(), 400, 1e-3f) << "out to the largest size";
}

TEST(MapViewSwitch, OpeningWithNoPlayScreenStillSwitchesThePanels) {
    Engine engine{{CP_CONTENT_DIR, {}}};
    app::registerEverything(engine);
    engine.log().setSink(nullptr);
    GameObject& root = engine.createObject("GamePlay");
    auto& ui = root.addComponent<game::GameUI>();
    GameObject& mini = engine.createObject("MiniMap", &root);
    GameObject& big = engine.createObject("BigMap", &root);
    GameObject& controls = engine.createObject("Controls", &root);
    // The big map starts closed, as in play, so that opening it is a real change.
    big.setActive(false);
    ui.panels.miniMap = Ref<GameObject>(&mini);
    ui.panels.bigMap = Ref<GameObject>(&big);
    ui.panels.controlsCanvas = Ref<GameObject>(&controls);
    engine.step(1.0 / 60.0);  // start connects nothing: no play screen is alive
    // Opening shows the big map and hides both minimap and controls; closing must undo all three,
    // or the player would be left without controls.
    ui.ShowBigMap(true);
    EXPECT_TRUE(big.activeSelf());
    EXPECT_FALSE(mini.activeSelf());
    EXPECT_FALSE(controls.activeSelf());
    ui.HideBigMap(true);
    EXPECT_FALSE(big.activeSelf());
    EXPECT_TRUE(mini.activeSelf());
    EXPECT_TRUE(controls.activeSelf());
}

}  // namespace
