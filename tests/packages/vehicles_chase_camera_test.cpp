// The chase camera on a moved object (no vehicle physics needed): where it stands behind the
// vehicle, how it catches up after a turn, its field of view with speed, auto-focus, and the
// pull-in in front of anything but the vehicle itself and back out once the way is clear.
#include <gtest/gtest.h>

#include "engine/builtin_types.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "packages/vehicles/camera_lens.h"
#include "packages/vehicles/chase_camera.h"

namespace {

using engine::Vec3;

class ChaseCameraTest : public ::testing::Test {
  protected:
    ChaseCameraTest() {
        engine::registerBuiltinTypes(eng);
        vehicle = &eng.createObject("Truck");
        engine::GameObject& cam = eng.createObject("CarControllerCam");
        camera = &cam.addComponent<engine::Camera>();
        chase = &cam.addComponent<vehicles::ChaseCamera>();
        chase->target = engine::Ref<engine::GameObject>(vehicle);
        // The truck adjustment of the level set-up.
        chase->autoFocus = false;
        chase->thirdPersonDistance = 25;
        chase->thirdPersonHeight = 5;
        chase->minimumFov = 50;
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) eng.step(1.0 / 60);
    }
    Vec3 lens() const { return chase->gameObject().transform().position(); }
    bool touches() {
        return vehicles::nearPlaneTouch(eng.service<engine::PhysicsWorld>(), *camera, 16.f / 9.f, vehicle) !=
               nullptr;
    }
    engine::GameObject& wall(Vec3 at, Vec3 size) {
        engine::GameObject& w = eng.createObject("Wall");
        w.transform().setPosition(at);
        w.addComponent<engine::BoxCollider>().setSize(size);
        return w;
    }

    engine::Engine eng;
    engine::GameObject* vehicle = nullptr;
    engine::Camera* camera = nullptr;
    vehicles::ChaseCamera* chase = nullptr;
};

TEST_F(ChaseCameraTest, StandsBehindAndAboveAndSwingsRoundAfterATurn) {
    frame();
    EXPECT_NEAR(lens().x, 0, 1e-3);
    EXPECT_NEAR(lens().y, 5, 1e-3);
    EXPECT_NEAR(lens().z, -25, 1e-3);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 50);  // at rest: the minimum
    // Looking forward and a little down at the truck.
    const Vec3 view = chase->gameObject().transform().forward();
    EXPECT_GT(view.z, 0.9f);
    EXPECT_LT(view.y, 0);

    // The truck has moved on and turned right: the camera follows at once in position, and
    // swings round behind it over a fraction of a second.
    vehicle->transform().setPosition(Vec3(40, 0, 100));
    vehicle->transform().setEulerAngles(Vec3(0, 90, 0));
    frame();
    const Vec3 first = lens();
    EXPECT_LT(first.z, 99);  // still mostly where "behind" was before the turn
    EXPECT_NEAR(glm::length(Vec3(first.x - 40, 0, first.z - 100)), 25, 1e-3);
    frame(120);
    EXPECT_NEAR(lens().x, 40 - 25, 0.05);
    EXPECT_NEAR(lens().z, 100, 0.05);
    EXPECT_NEAR(lens().y, 5, 0.05);
}

TEST_F(ChaseCameraTest, ViewWidensWithSpeed) {
    auto& body = vehicle->addComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    body.setVelocity(Vec3(0, 0, 140 / 3.6f));
    frame();
    EXPECT_NEAR(camera->fieldOfView(), 50 + chase->fovGain, 0.5);
}

TEST_F(ChaseCameraTest, AutoFocusFitsTheVehicleSizeAndOffKeepsTheFields) {
    chase->autoFocus = true;
    frame();  // nothing to measure: the fields
    EXPECT_FLOAT_EQ(chase->distance(), 25);
    auto& box = vehicle->addComponent<engine::BoxCollider>();
    box.setSize(Vec3(2, 1.5f, 4.5f));
    box.setCenter(Vec3(0, 0.75f, 0));
    frame();
    const float car = chase->distance();
    EXPECT_GT(car, 5);
    EXPECT_LT(car, 9);
    EXPECT_GT(chase->height(), 1.5f);
    box.setSize(Vec3(2.6f, 3.5f, 10));
    frame();
    EXPECT_GT(chase->distance(), car + 4);
    chase->autoFocus = false;
    frame();
    EXPECT_FLOAT_EQ(chase->distance(), 25);
    EXPECT_FLOAT_EQ(chase->height(), 5);
}

TEST_F(ChaseCameraTest, PullsInFrontOfAWallAndEasesBackOut) {
    frame();
    ASSERT_NEAR(lens().z, -25, 1e-3);
    engine::GameObject& w = wall(Vec3(0, 5, -12), Vec3(40, 20, 1));
    frame();
    // In front of the wall's face (z -11.5), its near-plane rectangle clear of it.
    EXPECT_GT(lens().z, -11.5f + camera->nearClip());
    EXPECT_LT(lens().z, -8);
    EXPECT_FALSE(touches());

    // The wall comes and goes: in at once, out gently.
    const float in = glm::length(lens() - vehicle->transform().position());
    w.setActive(false);
    frame();
    const float out = glm::length(lens() - vehicle->transform().position());
    EXPECT_GT(out, in);
    EXPECT_LE(out - in, chase->pullOutSpeed / 60.f + 1e-3f);
    frame(240);
    EXPECT_NEAR(lens().z, -25, 1e-3);
}

// Whatever stands between the lens and the truck, every frame of an approach past it keeps the
// near-plane rectangle clear; what is the truck's own, or a thin prop, never pulls it in.
TEST_F(ChaseCameraTest, TheNearPlaneRectangleStaysClearOfEverythingButTheFollowedVehicle) {
    struct Case {
        const char* what;
        Vec3 at, size;
        bool body, ownChild, thin, pulls;
    };
    const Case cases[] = {
        {"a wall across the view", {0, 5, -12}, {40, 20, 1}, false, false, false, true},
        {"a stopped traffic car", {0, 3.5f, -18}, {2, 2, 4.5f}, true, false, false, true},
        // Off the line by less than the rectangle's half width: a ray down the middle misses it.
        {"a pillar beside the line", {0.35f, 5, -24}, {0.2f, 20, 0.2f}, false, false, false, true},
        {"the truck's own trailer", {0, 3, -15}, {3, 4, 8}, true, true, false, false},
        {"a lamp post", {0, 3, -15}, {0.3f, 8, 0.3f}, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vehicle->transform().setPosition(Vec3(0));
        frame(240);
        ASSERT_NEAR(lens().z, -25, 1e-3);
        engine::GameObject& o = wall(c.at, c.size);
        if (c.body) o.addComponent<engine::Rigidbody>().setIsKinematic(true);
        if (c.ownChild) o.setParent(vehicle);
        if (c.thin) o.setTag("ThinProp");
        frame();
        EXPECT_EQ(lens().z > -25 + 0.5f, c.pulls);
        // The truck drives on past it: every frame clear.
        bool clear = true;
        for (int i = 0; i < 120; ++i) {
            vehicle->transform().setPosition(Vec3(0, 0, i * 0.25f));
            frame();
            if (!c.ownChild && !c.thin && touches()) clear = false;
        }
        EXPECT_TRUE(clear);
        eng.destroy(o);
    }
}

}  // namespace
