// The edge of the world for each kind of vehicle, driven or flown flat out at it.
#include "packages/vehicles/world_edge.h"

#include <algorithm>
#include <cmath>

#include "packages/helicopter/flight_controls.h"
#include "packages/motorcycle/bike_controller.h"
#include "vehicle_fixture.h"

namespace vehicletest {

using namespace engine;

TEST_F(VehicleTest, NoVehicleLeavesTheWorldAndTheHudIsWarnedNearTheEdge) {
    // The fixture's ground reaches 1000 m out: only the edge stops a vehicle.
    auto& edge = engine.createObject("CityMap").addComponent<vehicles::WorldEdge>();
    struct Case {
        const char* path;
        Vec3 start;
        float heading;
        float limitX, limitZ;  // the furthest it may get
    } cases[] = {
        {"templates/vehicles/car_0.json", {150.f, 0.f, 0.f}, 90.f, 198.f, 460.f},   // east, to the piers' end
        {"templates/vehicles/truck_0.json", {0.f, 0.f, 420.f}, 0.f, 200.f, 460.f},  // north
        {"templates/vehicles/bike_0.json", {-150.f, 0.f, 0.f}, 270.f, 200.f, 460.f},  // west
        {"templates/vehicles/chinock.json",
         {0.f, 0.f, -400.f},
         180.f,
         200.f,
         520.f},  // south, out over the sea
    };
    for (const Case& k : cases) {
        GameObject& v = spawn(k.path, k.start, k.heading);
        const bool flies = vehicles::WorldEdge::flies(v);
        GameObject* controls = nullptr;
        if (auto* c = v.getComponent<vehicles::CarController>()) c->StartEngine();
        if (auto* b = v.getComponent<motorcycle::BikeController>()) b->startEngine = true;
        if (flies) {
            controls = &engine.createObject("ChinockController");
            controls->addComponent<helicopter::FlightControls>();
            key("Space", true);
            seconds(4);
            key("Space", false);
        }
        EXPECT_FALSE(edge.warning()) << k.path << " starts well inside";
        key("W", true);
        bool warned = false;
        float furthestX = 0, furthestZ = 0;
        for (int i = 0; i < 60 * 90; ++i) {
            frames(1);
            warned = warned || edge.warning();
            const Vec3 p = v.transform().position();
            furthestX = std::max(furthestX, std::fabs(p.x));
            furthestZ = std::max(furthestZ, std::fabs(p.z));
        }
        key("W", false);
        EXPECT_TRUE(warned) << k.path;
        // It got there: the edge, not a slow vehicle, is what held it.
        EXPECT_GT(std::max(furthestX - k.limitX, furthestZ - k.limitZ), flies ? -45.f : -1.f) << k.path;
        EXPECT_LE(furthestX, k.limitX + 0.5f) << k.path;
        EXPECT_LE(furthestZ, k.limitZ + 0.5f) << k.path;
        if (!flies) {
            // Still on its wheels at the barrier, not through it nor flung off.
            EXPECT_GT(v.transform().up().y, 0.8f) << k.path;
        }
        engine.destroy(v);
        if (controls) engine.destroy(*controls);
        frames(1);
    }
}

}  // namespace vehicletest
