#pragma once
// The light bar of a display vehicle (garage, menus): when on, red lights flash during even
// seconds of game time and blue ones during odd seconds, in bursts of 1/20 s every 3/20 s, and
// fade out slowly between flashes; when off, they all fade out fast. A lens renderer on a
// light's own object glows with it. Vehicles in play use the vehicles package's siren instead.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Light;
}

namespace game {

class DemoSiren : public engine::Behaviour {
  public:
    enum class SirenMode { Off = 0, On = 1 };

    SirenMode sirenMode = SirenMode::Off;
    std::vector<engine::Ref<engine::Light>> redLights;
    std::vector<engine::Ref<engine::Light>> blueLights;

    void reflect(engine::FieldVisitor& v) override;
    void update() override;

    // What a frame at `gameTime` aims each side at: a target intensity and a step factor
    // per second, or nothing for a side left as it is.
    struct Step {
        bool move = false;
        float target = 0;
        float rate = 0;
    };
    struct Steps {
        Step red, blue;
    };
    static Steps stepsFor(SirenMode mode, double gameTime);
};

}  // namespace game
