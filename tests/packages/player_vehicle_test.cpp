// The active player vehicle is the one the player's input, the chase camera and the flight
// controls serve: another vehicle of the scene (the protocol car, a parked bike or helicopter),
// even one made first, is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/helicopter/flight_controls.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/motorcycle/bike_controller.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

// Two vehicles share a world in these tests, and the one spawned with a last argument of false
// must stay out of the player's hands. It is made first, so code that takes the first vehicle it
// finds fails. Input is judged by distance moved, the chase camera by distance from both cars, the
// flight controls by which engine runs. startEngine asks for three kinds of controller and skips
// those that are absent, so one call serves a car, a bike or a helicopter.
void startEngine(engine::GameObject& v) {
    if (auto* car = v.getComponent<vehicles::CarController>()) car->StartEngine();
    if (auto* bike = v.getComponent<motorcycle::BikeController>()) bike->startEngine = true;
    if (auto* heli = v.getComponent<helicopter::HelicopterController>()) heli->StartEngine();
}

TEST(PlayerVehicle, OnlyThePlayersVehicleTakesThePlayersInput) {
    struct Case {
        const char* path;
        std::vector<const char*> keys;
    };
    const std::vector<Case> cases = {{"templates/vehicles/car_0.json", {"W"}},
                                     {"templates/vehicles/bike_0.json", {"W"}},
                                     {"templates/vehicles/chinock.json", {"Space"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh world per case: the keys are pressed and not released, so a shared one would
        // carry them into the next vehicle.
        VehicleWorld w;
        engine::GameObject& other = w.spawn(c.path, {0.f, 0.f, 0.f}, 0, false);
        engine::GameObject& mine = w.spawn(c.path, {40.f, 0.f, 0.f});
        startEngine(other);
        startEngine(mine);
        // Both engines are started by hand above, so these controls must not start one; only the
        // input may tell the two vehicles apart.
        w.engine.createObject("ChinockController").addComponent<helicopter::FlightControls>().startsEngine =
            false;
        w.frames(2);
        // Measured after two frames, so that settling at the spawn point does not count as
        // movement.
        const engine::Vec3 otherAt = other.transform().position();
        const engine::Vec3 mineAt = mine.transform().position();
        for (const char* k : c.keys) w.key(k, true);
        w.seconds(5);
        EXPECT_GT(glm::length(mine.transform().position() - mineAt), 5.f) << "the player's own moves";
        EXPECT_LT(glm::length(other.transform().position() - otherAt), 0.3f) << "the other stays";
    }
}

TEST_F(VehicleTest, TheChaseCameraFollowsThePlayersVehicleNotTheFirstCar) {
    engine::GameObject& protocol = spawn("templates/vehicles/protocol_car.json", {0.f, 0.f, 0.f}, 0, false);
    engine::GameObject& mine = spawn("templates/vehicles/car_0.json", {60.f, 0.f, 0.f});
    engine::GameObject& cam = place("templates/cameras/car_controller_cam.json");
    frames(3);
    const engine::Vec3 lens = cam.transform().position();
    EXPECT_LT(glm::length(lens - mine.transform().position()), 15.f);
    // Follows from the 60 m between the cars: a lens within 15 m of one is at least 45 m from the
    // other.
    EXPECT_GT(glm::length(lens - protocol.transform().position()), 40.f);
}

TEST_F(VehicleTest, TheFlightControlsStartThePlayersHelicopterOnlyAndWhenItComes) {
    engine::GameObject& parked = spawn("templates/vehicles/chinock.json", {0.f, 0.f, 0.f}, 0, false);
    engine.createObject("ChinockController").addComponent<helicopter::FlightControls>();
    frames(2);
    EXPECT_FALSE(parked.getComponent<helicopter::HelicopterController>()->engineRunning);
    // Spawned after the controls have already run for two frames, so they must keep looking for a
    // player's helicopter and not settle the matter at their start.
    engine::GameObject& mine = spawn("templates/vehicles/chinock.json", {60.f, 0.f, 0.f});
    frames(1);
    EXPECT_TRUE(mine.getComponent<helicopter::HelicopterController>()->engineRunning);
    EXPECT_FALSE(parked.getComponent<helicopter::HelicopterController>()->engineRunning);
}

}  // namespace
}  // namespace vehicletest
