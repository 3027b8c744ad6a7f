// The real car, truck and bike driven by keys at a 15 cm kerb, straight on and at an angle, at a
// few speeds: each climbs onto the pavement with a bump (its body lifts and shakes, it keeps going)
// and its chase camera's near-plane rectangle never touches the pavement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "packages/motorcycle/bike_controller.h"
#include "packages/vehicles/camera_lens.h"
#include "packages/vehicles/car_controller.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

using engine::Vec3;

constexpr float kKerb = 0.15f;  // metres
constexpr float kDeg = 3.14159265f / 180.f;

struct Approach {
    const char* vehicle;
    const char* camera;  // a camera template of its own, or empty for the vehicle's own
    float kmh;           // speed held up to the kerb
    float angle;         // degrees off straight at the kerb
};

float speedOf(engine::GameObject& v) {
    return glm::length(v.getComponent<engine::Rigidbody>()->velocity()) * 3.6f;
}

TEST_F(VehicleTest, CarTruckAndBikeClimbTheKerbWithABumpAndTheCameraStaysOutOfThePavement) {
    const Approach cases[] = {
        {"templates/vehicles/car_0.json", "templates/cameras/car_controller_cam.json", 12, 0},
        {"templates/vehicles/car_0.json", "templates/cameras/car_controller_cam.json", 45, 0},
        {"templates/vehicles/car_0.json", "templates/cameras/car_controller_cam.json", 30, 60},
        {"templates/vehicles/truck_0.json", "templates/cameras/car_controller_cam.json", 12, 0},
        {"templates/vehicles/truck_0.json", "templates/cameras/car_controller_cam.json", 40, 45},
        {"templates/vehicles/bike_0.json", "", 12, 0},
        {"templates/vehicles/bike_0.json", "", 45, 0},
        {"templates/vehicles/bike_0.json", "", 30, 55},
    };
    // The pavement: a slab 15 cm high whose kerb runs along x at z = 0.
    engine::GameObject& slab = engine.createObject("Pavement");
    slab.transform().setPosition({0.f, kKerb / 2, 60.f});
    slab.addComponent<engine::BoxCollider>().setSize({600.f, kKerb, 120.f});
    auto& world = engine.service<engine::PhysicsWorld>();
    float x = -200;
    for (const Approach& a : cases) {
        const std::string name = std::string(a.vehicle) + " " + std::to_string(int(a.kmh)) + " km/h at " +
                                 std::to_string(int(a.angle)) + " deg";
        // Lined up so that it reaches the kerb after 60 m.
        const float run = 60;
        const Vec3 start{x - std::sin(a.angle * kDeg) * run, 0.f, -std::cos(a.angle * kDeg) * run};
        x += 50;
        engine::GameObject& v = spawn(a.vehicle, start, a.angle);
        if (auto* car = v.getComponent<vehicles::CarController>()) car->StartEngine();
        if (auto* bike = v.getComponent<motorcycle::BikeController>()) bike->startEngine = true;
        engine::Camera* cam = nullptr;
        engine::GameObject* own = nullptr;
        if (*a.camera) {
            own = &place(a.camera, start + Vec3(0.f, 2.f, -8.f));
            cam = own->getComponent<engine::Camera>();
        } else {
            for (engine::Camera* c : v.getComponentsInChildren<engine::Camera>()) cam = c;
        }
        ASSERT_NE(cam, nullptr) << name;
        frames(20);
        const float flatY = v.transform().position().y;

        // Throttle on and off to hold the speed, until the body is 6 m past the kerb.
        float atKerb = -1, minSpeed = 1e9f, maxLift = 0;
        int touched = 0;
        std::string first;
        int f = 0;
        bool held = false;
        for (; f < 60 * 30 && v.transform().position().z < 6.f; ++f) {
            const float kmh = speedOf(v);
            if (held != (kmh < a.kmh)) key("W", held = !held);
            frames(1);
            const float z = v.transform().position().z;
            if (atKerb < 0 && z > -3.f) atKerb = kmh;
            if (z > -3.f) minSpeed = std::min(minSpeed, kmh);
            maxLift = std::max(maxLift, v.getComponent<engine::Rigidbody>()->velocity().y);
            if (const engine::GameObject* hit = vehicles::nearPlaneTouch(world, *cam, 16.f / 9.f, &v))
                if (touched++ == 0) first = hit->name() + " at frame " + std::to_string(f);
        }
        if (held) key("W", false);
        frames(30);
        const float rise = v.transform().position().y - flatY;
        std::printf("%s: %.1f km/h at the kerb, least %.1f after, rose %.3f m, up at %.2f m/s, %d frames\n",
                    name.c_str(), atKerb, minSpeed, rise, maxLift, f);
        EXPECT_GT(v.transform().position().z, 6.f) << name << ": the kerb stopped it";
        EXPECT_NEAR(rise, kKerb, 0.05f) << name << ": on the pavement";
        EXPECT_GT(minSpeed, 0.5f * a.kmh) << name << ": met the kerb as a wall";
        EXPECT_GT(maxLift, 0.15f) << name << ": no bump";
        EXPECT_GT(v.transform().up().y, 0.9f) << name << ": upright";
        EXPECT_EQ(touched, 0) << name << ": the camera entered " << first;
        engine.destroy(v);
        if (own) engine.destroy(*own);
        frames(1);
    }
}

TEST_F(VehicleTest, ABikeLeaningIntoATurnRidesUpAKerbAndStaysOnItsWheels) {
    // Cutting a pavement's corner in a right-hand turn, leaned over: up the kerb along x = 0,
    // one tyre on the step before the other, and off again over the one along z = 34.
    engine::GameObject& slab = engine.createObject("Pavement");
    slab.transform().setPosition({30.f, kKerb / 2, -3.f});
    slab.addComponent<engine::BoxCollider>().setSize({60.f, kKerb, 74.f});
    for (const float kmh : {20.f, 28.f}) {
        engine::GameObject& v = spawn("templates/vehicles/bike_0.json", {-2.f, 0.f, 0.f}, 0);
        auto& bike = *v.getComponent<motorcycle::BikeController>();
        bike.startEngine = true;
        frames(20);
        const float flatY = v.transform().position().y;
        bool held = false, turning = false;
        float lowestUp = 1;
        int f = 0;
        for (; f < 60 * 12 && v.transform().position().x < 8.f; ++f) {
            if (held != (bike.speedKmh() < kmh)) key("W", held = !held);
            if (!turning && v.transform().position().z > 27.5f) key("D", turning = true);
            frames(1);
            lowestUp = std::min(lowestUp, v.transform().up().y);
        }
        if (held) key("W", false);
        if (turning) key("D", false);
        frames(60);
        const float rise = v.transform().position().y - flatY;
        std::printf("bike in a turn at %.0f km/h: %d frames, lowest up %.2f, stands %.3f m up\n", kmh, f,
                    lowestUp, rise);
        EXPECT_GT(v.transform().position().x, 8.f) << kmh << " km/h: round the corner";
        EXPECT_GT(lowestUp, 0.6f) << kmh << " km/h: leaned no further than a turn leans it";
        EXPECT_GT(v.transform().up().y, 0.95f) << kmh << " km/h: upright";
        EXPECT_EQ(bike.wheelsDown(), 2) << kmh << " km/h";
        EXPECT_TRUE(std::fabs(rise) < 0.05f || std::fabs(rise - kKerb) < 0.05f)
            << kmh << " km/h: on its wheels, not its tail (" << rise << " m up)";
        engine.destroy(v);
        frames(1);
    }
}

}  // namespace
}  // namespace vehicletest
