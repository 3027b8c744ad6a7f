#pragma once
// A small world for the helicopter and bike tests: the real content (vehicle templates, the
// airfield) over a flat ground, stepped at 60 frames a second, with keys held through the
// engine's input queue as a player holds them.
#include <gtest/gtest.h>

#include <string>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/manager.h"
#include "game/gameplay/game_play_manager.h"

namespace vehicletest {

class VehicleWorld {
  public:
    VehicleWorld() : eng({CP_CONTENT_DIR, ""}) {
        app::registerEverything(eng);
        engine::GameObject& g = eng.createObject("Ground");
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.addComponent<engine::BoxCollider>().setSize({2000.f, 1.f, 2000.f});
    }
    ~VehicleWorld() {
        game::GamePlayManager::instance.reset();
        game::Manager::resetStatics();
    }

    engine::GameObject& spawn(const std::string& templatePath, engine::Vec3 at = engine::Vec3(0.f),
                              float heading = 0) {
        std::string error;
        auto t = eng.content().loadTemplate(templatePath, error);
        EXPECT_TRUE(t) << error;
        engine::GameObject& o = eng.instantiate(*t);
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0.f, heading, 0.f});
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.step(1.0 / 60.0);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    void key(const std::string& name, bool down) { eng.service<engine::Input>().queueKey(name, down); }

    engine::Engine eng;
};

class VehicleFixture : public ::testing::Test, public VehicleWorld {};

}  // namespace vehicletest
