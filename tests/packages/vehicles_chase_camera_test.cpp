// The chase camera on a moved object (no vehicle physics needed): where it stands behind the
// vehicle, how it catches up after a turn, its field of view with speed, auto-focus, and the
// pull-in in front of a wall and back out once the wall is gone.
#include <gtest/gtest.h>

#include "engine/builtin_types.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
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
    // In front of the wall's face (z -11.5) by the lens clearance, on the line to the truck.
    EXPECT_GT(lens().z, -11.5f + 0.3f);
    EXPECT_LT(lens().z, -8);
    const Vec3 focus(0, 5 * 0.45f, 0);
    const Vec3 wanted(0, 5, -25);
    EXPECT_LT(glm::length(glm::cross(glm::normalize(lens() - focus), glm::normalize(wanted - focus))), 1e-3);

    // A body in the way (a passing car) does not pull the camera in.
    eng.destroy(w);
    frame(180);
    ASSERT_NEAR(lens().z, -25, 1e-3);
    engine::GameObject& car = wall(Vec3(0, 3, -15), Vec3(4, 2, 2));
    car.addComponent<engine::Rigidbody>().setIsKinematic(true);
    frame();
    EXPECT_NEAR(lens().z, -25, 1e-3);

    // The wall comes and goes: in at once, out gently.
    engine::GameObject& again = wall(Vec3(0, 5, -12), Vec3(40, 20, 1));
    frame();
    const float in = glm::length(lens() - focus);
    again.setActive(false);
    frame();
    const float out = glm::length(lens() - focus);
    EXPECT_GT(out, in);
    EXPECT_LE(out - in, chase->pullOutSpeed / 60.f + 1e-3f);
    frame(240);
    EXPECT_NEAR(lens().z, -25, 1e-3);
}

}  // namespace
