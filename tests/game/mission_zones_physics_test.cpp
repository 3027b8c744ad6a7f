// The zone handler hears the physics engine: a real police car rolling over a flat ground
// through trigger boxes collects the badge and passes the turn zone, each once.
#include <gtest/gtest.h>

#include "engine/prefs/pref_store.h"
#include "game/gameplay/controls_script.h"
#include "packages/vehicle_fixture.h"

namespace gametest {
namespace {

class ZonesOnTheRoad : public vehicletest::VehicleTest {
  protected:
    engine::GameObject& trigger(const char* tag, float z) {
        engine::GameObject& o = engine.createObject(tag);
        o.setTag(tag);
        o.transform().setPosition({0.f, 1.f, z});
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setSize({8.f, 3.f, 2.f});
        box.setIsTrigger(true);
        return o;
    }
};

TEST_F(ZonesOnTheRoad, ACarRollingThroughTriggersCollectsTheBadgeAndPassesTheTurn) {
    engine::GameObject& car = spawn("templates/vehicles/car_0.json", {0.f, 0.6f, 0.f});
    car.addComponent<game::ControlsScript>();
    trigger("Badge", 12);
    trigger("TurnLeft", 24);
    frames(30);  // settle on the ground
    EXPECT_EQ(engine.prefs().getInt("checkpoint", -1), 0);
    car.getComponent<engine::Rigidbody>()->setVelocity({0.f, 0.f, 12.f});
    seconds(3);
    EXPECT_GT(car.transform().position().z, 26.f);
    EXPECT_EQ(engine.prefs().getInt("checkpoint", -1), 1);
    EXPECT_EQ(engine.find("Badge"), nullptr);
    EXPECT_EQ(engine.find("TurnLeft"), nullptr);
}

}  // namespace
}  // namespace gametest
