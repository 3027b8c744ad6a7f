#pragma once
// A flat ground and the game's own vehicle templates, driven through the keyboard input.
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

namespace vehicle_test {

using namespace engine;

class VehicleTest : public ::testing::Test {
  protected:
    Engine engine{{CP_CONTENT_DIR, {}}};
    Ref<GameObject> player;

    VehicleTest() {
        app::registerEverything(engine);
        engine.log().setSink(nullptr);
        auto& scene = engine.service<vehicles::VehicleScene>();
        scene.setPlayerVehicleSource([this] { return player.get(); });
        scene.setSoundSwitch([] { return true; });
        GameObject& g = engine.createObject("Ground");
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.addComponent<BoxCollider>().setSize({600.f, 1.f, 600.f});
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60.0);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    void key(const char* name, bool down) { engine.service<Input>().queueKey(name, down); }

    // A copy of a vehicle template at `pos`, its body released as the play screen's engine
    // start does; the player's when `drive` is set.
    GameObject& spawn(const std::string& path, Vec3 pos = Vec3(0.f), float heading = 0, bool asPlayer = true) {
        std::string error;
        auto t = engine.content().loadTemplate(path, error);
        EXPECT_TRUE(t) << error;
        GameObject& v = engine.instantiate(*t);
        v.transform().setRotation(quatFromEuler({0.f, heading, 0.f}));
        v.transform().setPosition(pos);
        v.getComponent<Rigidbody>()->setConstraints(0);
        if (asPlayer) player = Ref<GameObject>(&v);
        return v;
    }
    static vehicles::CarController& car(GameObject& v) { return *v.getComponent<vehicles::CarController>(); }
};

}  // namespace vehicle_test
