// Every car, truck and bike template stands on the wheels its model draws: at rest each drawn
// wheel touches the ground (neither sunk nor floating), and a car's physics has one wheel per
// drawn one.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "packages/vehicles/vehicle_parts.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

// Drops each listed vehicle template onto flat ground and compares its drawn wheels with the sizes
// in the models' dimensions file. Each case pairs a template with its model's entry there, whose
// wheels are keyed by the names of the vehicle's parts. After the vehicle has settled, the lowest
// point of every wheel must be at ground height.
TEST(VehicleWheels, DrawnWheelsTouchTheGroundAtRest) {
    std::ifstream in(std::string(CP_CONTENT_DIR) + "/models/dimensions.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json dims = nlohmann::json::parse(in);
    struct Case {
        const char* path;
        const char* model;
    };
    const std::vector<Case> cases = {
        {"templates/vehicles/car_0.json", "sedan"},
        {"templates/vehicles/car_1.json", "suv"},
        {"templates/vehicles/car_2.json", "sports"},
        {"templates/vehicles/car_3.json", "hatchback"},
        {"templates/vehicles/protocol_car.json", "protocol"},
        {"templates/vehicles/truck_0.json", "truck_box"},
        {"templates/vehicles/truck_1.json", "truck_flatbed"},
        {"templates/vehicles/truck_2.json", "truck_tipper"},
        {"templates/vehicles/truck_3.json", "truck_tanker"},
        {"templates/vehicles/bike_0.json", "bike_sport"},
        {"templates/vehicles/bike_1.json", "bike_touring"},
        {"templates/vehicles/bike_2.json", "bike_enduro"},
        {"templates/vehicles/bike_3.json", "bike_street"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh world per case, so no earlier vehicle is standing at the origin.
        VehicleWorld w;
        engine::GameObject& v = w.spawn(c.path, {0.f, 0.3f, 0.f});
        // 180 frames for the fall from 0.3 m and the suspension to come to rest.
        w.seconds(3);
        const nlohmann::json& wheels = dims.at(c.model).at("wheels");
        // Templates without a car controller skip the count but still have their wheels measured
        // below.
        if (v.getComponent<vehicles::CarController>()) {
            EXPECT_EQ(VehicleWorld::car(v).wheelCount(), static_cast<int>(wheels.size()))
                << "a physics wheel per drawn one";
        }
        for (const auto& [name, wheel] : wheels.items()) {
            engine::GameObject* part = vehicles::findPart(v, name);
            ASSERT_NE(part, nullptr) << name;
            // The ground's top is at y 0, so this is the gap itself. A wheel of radius 0.35 with
            // its centre at 0.36 gives 0.01 and passes; at 0.38 it gives 0.03 and fails.
            const float bottom = part->transform().position().y - wheel.at("radius").get<float>();
            EXPECT_NEAR(bottom, 0.f, 0.02f) << name << " sunk (below 0) or floating (above)";
        }
    }
}

}  // namespace
}  // namespace vehicletest
