// The real vehicles and their real cameras driven by keys beside a building wall and into a queue
// of stopped traffic cars, then reversed out with the wheel turned: on no frame does the camera's
// near-plane rectangle touch anything but the followed vehicle.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "packages/motorcycle/bike_controller.h"
#include "packages/vehicles/camera_lens.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/chase_camera.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

struct Drive {
    const char* vehicle;
    const char* camera;  // a camera template of its own, or empty for the vehicle's own
    float distance;      // the level set-up's truck adjustment; 0: auto-focus
};

void PrintTo(const Drive& d, std::ostream* os) {
    *os << d.vehicle;
}

class ChaseCameraDrive : public VehicleTest, public ::testing::WithParamInterface<Drive> {};

TEST_P(ChaseCameraDrive, TheNearPlaneTouchesNothingButTheVehicleBesideAWallAndInAQueue) {
    const Drive& d = GetParam();
    // In the kerb lane, half a metre off a building, in a queue: cars stopped ahead and behind.
    engine::GameObject& v = spawn(d.vehicle, {2.f, 0.f, 0.f});
    if (auto* car = v.getComponent<vehicles::CarController>()) car->StartEngine();
    if (auto* bike = v.getComponent<motorcycle::BikeController>()) bike->startEngine = true;
    engine::Camera* cam = nullptr;
    if (*d.camera) {
        engine::GameObject& c = place(d.camera, {0.f, 2.f, -8.f});
        if (d.distance > 0)
            if (auto* chase = c.getComponent<vehicles::ChaseCamera>()) {
                chase->autoFocus = false;
                chase->thirdPersonDistance = d.distance;
                chase->thirdPersonHeight = 5;
            }
        cam = c.getComponent<engine::Camera>();
    } else {
        for (engine::Camera* c : v.getComponentsInChildren<engine::Camera>()) cam = c;
    }
    ASSERT_NE(cam, nullptr);

    engine::GameObject& wall = engine.createObject("Building");
    wall.transform().setPosition({4.6f, 6.f, 20.f});
    wall.addComponent<engine::BoxCollider>().setSize({2.f, 12.f, 160.f});
    for (float z : {-8.f, -14.f, 24.f, 30.f, 36.f})
        place("templates/city/traffic_sedan.json", {1.6f, 0.f, z});

    struct Leg {
        std::vector<const char*> keys;
        double seconds;
    };
    // Backed out with the wheel turned (the tail, and the camera, swing towards the wall), up to
    // the queue, away from the wall, back into the car behind, and out again.
    const Leg legs[] = {{{}, 1},    {{"S", "D"}, 2.5}, {{"W"}, 2},     {{"W", "A"}, 1.5},
                        {{"S"}, 3}, {{"S", "D"}, 2},   {{"W", "A"}, 2}};
    auto& world = engine.service<engine::PhysicsWorld>();
    int touched = 0, watched = 0;
    std::string first;
    for (const Leg& leg : legs) {
        for (const char* k : leg.keys) key(k, true);
        for (int f = 0; f < static_cast<int>(leg.seconds * 60); ++f) {
            frames(1);
            ++watched;
            if (const engine::GameObject* hit = vehicles::nearPlaneTouch(world, *cam, 16.f / 9.f, &v))
                if (touched++ == 0) first = hit->name() + " at frame " + std::to_string(watched);
        }
        for (const char* k : leg.keys) key(k, false);
    }
    EXPECT_EQ(touched, 0) << "first: " << first;
    EXPECT_LT(v.transform().position().x, 1.f) << "it left the wall";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, ChaseCameraDrive,
                         ::testing::Values(Drive{"templates/vehicles/car_0.json",
                                                 "templates/cameras/car_controller_cam.json", 0},
                                           Drive{"templates/vehicles/truck_0.json",
                                                 "templates/cameras/car_controller_cam.json", 25},
                                           Drive{"templates/vehicles/bike_0.json", "", 0}),
                         [](const ::testing::TestParamInfo<Drive>& p) {
                             return std::string(p.index == 0 ? "car" : p.index == 1 ? "truck" : "bike");
                         });

}  // namespace
}  // namespace vehicletest
