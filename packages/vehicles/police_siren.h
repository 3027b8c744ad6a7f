#pragma once
// The police siren on a police vehicle's root: mode 1 flashes the light bar ("SirenRed" and
// "SirenBlue": their point lights and, where the model has one, their emission) in a
// red-red-blue-blue beat; mode 0 keeps it dark. The siren sound is `sirenSound`, a looping
// source the HUD's toggle plays and stops; the vehicle sound switch and the pause silence it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Light;
class GameObject;
}  // namespace engine

namespace vehicles {

class PoliceSiren : public engine::Behaviour {
  public:
    int sirenMode = 0;  // 0 off, 1 on
    engine::Ref<engine::AudioSource> sirenSound;
    float flashesPerSecond = 2.5f;  // whole red-blue cycles

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void SetMode(int mode) { sirenMode = mode; }

    // How lit each side is now, 0 … 1.
    float red() const { return red_; }
    float blue() const { return blue_; }

  private:
    struct Side {
        std::vector<engine::Ref<engine::Light>> lights;
        std::vector<engine::Ref<engine::Component>> glowing;  // renderers with an emission field
        engine::Color colour{1.f};
    };
    void collect(engine::GameObject& o, const char* name, Side& side);
    static void apply(Side& side, float level);

    Side redSide_, blueSide_;
    float red_ = 0, blue_ = 0;
    float clock_ = 0;
    bool silenced_ = false;  // the sound switch or the pause stopped the sound of a siren that is on
};

}  // namespace vehicles
