/*
 * Checks what the render scene hands over for fog, sky and blob shadows, without reading a drawn
 * picture. Each test builds objects in a real engine, steps it, and then reads the scene's frame:
 * its shared fog, sky and shadow list, and the per-camera draws. Changes show up only after a
 * step, so every expectation follows a call to frames(). The shadow fixture extends the air one
 * with a ground and a camera.
 */
#include <gtest/gtest.h>

#include "engine/builtin_types.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_scene.h"

using namespace engine;

namespace {

// The scene reference is taken from the engine, so `engine` has to stay declared before it:
// members are initialised in that order.
struct AirFixture : ::testing::Test {
    Engine engine;
    RenderScene& scene = engine.service<RenderScene>();
    AirFixture() { registerBuiltinTypes(engine); }

    Camera& camera(const std::string& name, Vec3 position, Vec3 euler = Vec3(0)) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        return o.addComponent<Camera>();
    }
    MeshRenderer& box(const std::string& name, Vec3 position) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(position);
        return o.addComponent<MeshRenderer>();
    }
    Atmosphere& air(float start, float end) {
        auto& a = engine.createObject("Air").addComponent<Atmosphere>();
        a.setFog(start, end);
        return a;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    // Gives a reference into the scene's frame, so tests look a view up again after each step
    // instead of keeping it. A name without a view throws, which fails the test.
    const CameraDraw& view(const std::string& name) {
        for (const auto& d : scene.frame().cameras)
            if (d.camera->gameObject().name() == name) return d;
        throw std::runtime_error("no view " + name);
    }
};

}  // namespace

// Street is a plain perspective view, Overlay a perspective one that clears depth only, and Map an
// orthographic one. The first frame, with no atmosphere, is the baseline; switching the atmosphere
// off at the end must bring it back.
TEST_F(AirFixture, FogAndSkyComeWithAnAtmosphereForPerspectiveViewsOnly) {
    camera("Street", Vec3(0, 2, 0));
    camera("Overlay", Vec3(0, 2, 0)).setClearMode(ClearMode::DepthOnly);
    Camera& map = camera("Map", Vec3(0, 300, 0), Vec3(90, 0, 0));
    map.setOrthographic(true);
    frames(1);
    EXPECT_FALSE(scene.frame().fog.enabled);
    EXPECT_FALSE(view("Street").fogged);
    EXPECT_FALSE(view("Street").sky);

    Atmosphere& a = air(100, 50);  // an end before the start is the start
    a.setSky(Color(0, 0, 1, 1), Color(0.8f, 0.8f, 0.9f, 1));
    frames(1);
    EXPECT_TRUE(scene.frame().fog.enabled);
    // The fog takes the second sky colour, not the top one.
    EXPECT_EQ(scene.frame().fog.colour, Color(0.8f, 0.8f, 0.9f, 1));
    EXPECT_EQ(scene.frame().fog.end, 100.f);
    EXPECT_EQ(scene.frame().sky.top, Color(0, 0, 1, 1));
    EXPECT_TRUE(view("Street").fogged && view("Street").sky);
    EXPECT_TRUE(view("Overlay").fogged);
    EXPECT_FALSE(view("Overlay").sky);  // it draws over another view's picture
    EXPECT_FALSE(view("Map").fogged || view("Map").sky);

    a.setEnabled(false);
    frames(1);
    EXPECT_FALSE(scene.frame().fog.enabled || view("Street").fogged);
}

// With the fog ending at 300, Edge's sphere starts at about 300.8 - 0.87 = 299.93 and is kept,
// while Past's starts at about 300.13 and is dropped.
TEST_F(AirFixture, WhatLiesWhollyInTheFogIsNotDrawn) {
    air(100, 300);
    camera("Street", Vec3(0, 0, 0));
    Camera& map = camera("Map", Vec3(0, 50, 400), Vec3(90, 0, 0));
    map.setOrthographic(true);
    map.setOrthographicSize(50);
    // A unit cube's bounding sphere reaches sqrt(3)/2 past its centre.
    MeshRenderer& edge = box("Edge", Vec3(0, 0, 300.8f));
    MeshRenderer& past = box("Past", Vec3(0, 0, 301));
    MeshRenderer& far = box("Far", Vec3(0, 0, 400));
    frames(1);
    EXPECT_TRUE(edge.isVisible());
    EXPECT_FALSE(past.isVisible());
    EXPECT_TRUE(far.isVisible());  // the map sees it, fog or not
    // Edge alone is left for the street: visibility of Far comes from the map's view, not this
    // one.
    EXPECT_EQ(view("Street").groups.size(), 1u);
    EXPECT_EQ(view("Street").groups[0].instances.size(), 1u);
}

namespace {

// The ground box is 1 high and centred at -0.5, so its top is at y = 0, the height shadows are
// expected at.
struct ShadowFixture : AirFixture {
    ShadowFixture() {
        GameObject& g = engine.createObject("Ground");
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.addComponent<BoxCollider>().setSize({200.f, 1.f, 200.f});
        camera("Street", Vec3(0, 3, -10));
    }
    // A body of its own collider with the shadow on a child, as a vehicle carries its model.
    BlobShadow& vehicle(Vec3 position, float yaw) {
        GameObject& v = engine.createObject("Vehicle");
        v.transform().setPosition(position);
        v.transform().setEulerAngles(Vec3(0, yaw, 0));
        auto& rb = v.addComponent<Rigidbody>();
        // Without gravity and kinematic, the body stays at the height the case gives it while the
        // engine steps.
        rb.setUseGravity(false);
        rb.setIsKinematic(true);
        v.addComponent<BoxCollider>().setSize({2.f, 1.f, 4.f});
        GameObject& model = engine.createObject("Model", &v);
        auto& s = model.addComponent<BlobShadow>();
        s.setSize({2.f, 4.f});
        s.setDarkness(0.5f);
        s.setReach(10);
        return s;
    }
};

}  // namespace

TEST_F(ShadowFixture, AShadowLiesOnTheGroundBelowTurnedWithItsBodyAndFadesWithHeight) {
    struct Case {
        float height, yaw;
        bool drawn;
        float darkness, halfWidth;
    };
    // Darkness falls with (1 - h / reach)^2 and the ellipse widens by 0.6 of h / reach.
    const Case cases[] = {
        {0.f, 0, true, 0.5f, 1.f}, {5.f, 90, true, 0.125f, 1.3f}, {12.f, 0, false, 0, 0},  // beyond its reach
    };
    // At height 5 with reach 10 the ratio is 0.5: darkness is 0.5 * 0.5^2 = 0.125 and the half
    // width 1 * (1 + 0.6 * 0.5) = 1.3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        BlobShadow& s = vehicle(Vec3(3, c.height, 4), c.yaw);
        frames(2);
        const auto& shadows = scene.frame().shadows;
        ASSERT_EQ(shadows.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            const ShadowDraw& d = shadows[0];
            EXPECT_NEAR(d.centre.y, 0.f, 1e-3f);  // the ground, not its own body's collider
            EXPECT_NEAR(d.centre.x, 3.f, 1e-3f);
            EXPECT_NEAR(d.darkness, c.darkness, 1e-4f);
            EXPECT_NEAR(glm::length(d.right), c.halfWidth, 1e-4f);
            EXPECT_NEAR(glm::length(d.ahead), 2.f * c.halfWidth, 1e-4f);
            // Its length lies along the body's heading, in the ground's plane.
            const Vec3 heading = s.gameObject().transform().forward();
            EXPECT_NEAR(glm::dot(glm::normalize(d.ahead), heading), 1.f, 1e-4f);
            EXPECT_NEAR(d.ahead.y, 0.f, 1e-4f);
            EXPECT_EQ(view("Street").shadows.size(), 1u);
        }
        // The shadow sits on the model, so its parent is the whole vehicle. It must go before the
        // next case, which counts the shadows in the frame.
        engine.destroy(*s.gameObject().parent());
        frames(1);
    }
}

// The camera is at z = -10 looking along +z, so the first vehicle is too far off, the second in
// view and the third behind.
TEST_F(ShadowFixture, ShadowsFarFromAViewOrOutsideItAreLeftOutOfIt) {
    vehicle(Vec3(0, 0, RenderScene::kShadowDistance + 5), 0);
    vehicle(Vec3(0, 0, 5), 0);
    vehicle(Vec3(0, 0, -30), 0);  // behind the camera
    frames(2);
    EXPECT_EQ(scene.frame().shadows.size(), 3u);
    ASSERT_EQ(view("Street").shadows.size(), 1u);
    // A view's list holds indices into the frame's shadows, not the shadows themselves.
    EXPECT_NEAR(scene.frame().shadows[view("Street").shadows[0]].centre.z, 5.f, 1e-3f);
}
