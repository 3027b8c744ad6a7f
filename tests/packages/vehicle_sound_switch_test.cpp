// One sound switch for every vehicle: with it off, or the game paused, no car, truck, bike or
// helicopter is heard, nor a siren; once it allows them again they all sound as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/motorcycle/bike_controller.h"
#include "packages/vehicles/police_siren.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

bool heard(engine::GameObject& o) {
    for (engine::AudioSource* s : o.getComponentsInChildren<engine::AudioSource>(true))
        if (s->isPlaying()) return true;
    return false;
}

TEST_F(VehicleTest, TheSoundSwitchAndThePauseSilenceEveryVehicleAndTheSiren) {
    bool on = true;
    engine.service<vehicles::VehicleScene>().setSoundSwitch([&on] { return on; });
    engine::GameObject& car = spawn("templates/vehicles/car_0.json", {0.f, 0.f, 0.f}, 0, false);
    engine::GameObject& truck = spawn("templates/vehicles/truck_0.json", {20.f, 0.f, 0.f}, 0, false);
    engine::GameObject& bike = spawn("templates/vehicles/bike_0.json", {40.f, 0.f, 0.f}, 0, false);
    engine::GameObject& heli = spawn("templates/vehicles/chinock.json", {80.f, 0.f, 0.f}, 0, false);
    VehicleWorld::car(car).StartEngine();
    VehicleWorld::car(truck).StartEngine();
    auto& rider = *bike.getComponent<motorcycle::BikeController>();
    rider.InitializeSounds();
    rider.startEngine = true;
    heli.getComponent<helicopter::HelicopterController>()->StartEngine();
    frames(1);
    // The siren of the second car, on as the HUD toggle leaves it.
    auto& siren = *truck.getComponent<vehicles::PoliceSiren>();
    siren.SetMode(1);
    engine::AudioSource* wail = siren.sirenSound.get();
    ASSERT_NE(wail, nullptr);
    wail->play();
    seconds(3.5);  // the rotors spool up

    struct Vehicle {
        const char* name;
        engine::GameObject& object;
    };
    const std::vector<Vehicle> all = {{"car", car}, {"truck", truck}, {"bike", bike}, {"helicopter", heli}};
    auto expectHeard = [&](bool want, const std::string& when) {
        for (const Vehicle& v : all) EXPECT_EQ(heard(v.object), want) << v.name << " " << when;
        EXPECT_EQ(wail->isPlaying(), want) << "siren " << when;
    };
    expectHeard(true, "with the switch on");
    on = false;
    frames(1);
    expectHeard(false, "with the switch off");
    on = true;
    frames(1);
    expectHeard(true, "with the switch on again");
    engine.setTimeScale(0);
    frames(1);
    expectHeard(false, "while paused");
    engine.setTimeScale(1);
    frames(1);
    expectHeard(true, "after the pause");

    // A siren switched off meanwhile stays quiet when the sound comes back.
    on = false;
    frames(1);
    siren.SetMode(0);
    on = true;
    frames(1);
    EXPECT_FALSE(wail->isPlaying());
}

}  // namespace
}  // namespace vehicletest
