#pragma once
// A small world for the vehicle tests: the real content (vehicle templates, the airfield) over a
// flat ground, stepped at 60 frames a second, keys held through the engine's input queue as a
// player holds them. The vehicle package's player vehicle is the one `spawn` last made the
// player's; vehicle sounds are on.
#include <gtest/gtest.h>

#include <string>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace vehicletest {

class VehicleWorld {
  public:
    VehicleWorld() {
        app::registerEverything(engine);
        engine.log().setSink(nullptr);
        auto& scene = engine.service<vehicles::VehicleScene>();
        scene.setPlayerVehicleSource([this] { return player.get(); });
        scene.setSoundSwitch([] { return true; });
        engine::GameObject& g = engine.createObject("Ground");
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.addComponent<engine::BoxCollider>().setSize({2000.f, 1.f, 2000.f});
    }
    VehicleWorld(const VehicleWorld&) = delete;
    VehicleWorld& operator=(const VehicleWorld&) = delete;

    // A copy of a vehicle template at `pos`, its body released as the play screen's engine
    // start does; the player's vehicle unless `asPlayer` is false.
    engine::GameObject& spawn(const std::string& path, engine::Vec3 pos = engine::Vec3(0.f),
                              float heading = 0, bool asPlayer = true) {
        engine::GameObject& v = place(path, pos, heading);
        if (auto* body = v.getComponent<engine::Rigidbody>()) body->setConstraints(0);
        if (asPlayer) player = engine::Ref<engine::GameObject>(&v);
        return v;
    }
    // A copy of any other template (a course, a prop) at `pos`.
    engine::GameObject& place(const std::string& path, engine::Vec3 pos = engine::Vec3(0.f),
                              float heading = 0) {
        std::string error;
        auto t = engine.content().loadTemplate(path, error);
        EXPECT_TRUE(t) << error;
        engine::GameObject& o = engine.instantiate(*t);
        o.transform().setRotation(engine::quatFromEuler({0.f, heading, 0.f}));
        o.transform().setPosition(pos);
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60.0);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    void key(const std::string& name, bool down) { engine.service<engine::Input>().queueKey(name, down); }
    static vehicles::CarController& car(engine::GameObject& v) {
        return *v.getComponent<vehicles::CarController>();
    }

    engine::Engine engine{{CP_CONTENT_DIR, {}}};
    engine::Ref<engine::GameObject> player;
};

class VehicleTest : public ::testing::Test, public VehicleWorld {};

}  // namespace vehicletest
