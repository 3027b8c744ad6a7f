#pragma once
// A car's or truck's sounds, next to its CarController: an engine loop that follows the revs
// (a low and a high recording, both pitched up with the revs and crossfaded, louder under
// throttle), tyre squeal while a tyre
// slides, and a thud when the body is struck. Heard only while the vehicle sound switch is on.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "packages/vehicles/step_blow.h"

namespace engine {
class AudioSource;
}

namespace vehicles {

class CarController;

class VehicleSound : public engine::Behaviour {
  public:
    engine::Asset<engine::AudioClip> engineLow;   // loop recorded near idle
    engine::Asset<engine::AudioClip> engineHigh;  // loop recorded near the red line
    engine::Asset<engine::AudioClip> squeal;      // loop
    engine::Asset<engine::AudioClip> thud;
    float engineVolume = 0.7f;
    float squealVolume = 0.6f;
    float thudSpeed = 4.f;  // metres per second lost in one step that make a thud

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDisable() override;

    // Volumes now (0 silent), for tests and the HUD.
    float lowVolume() const { return low_; }
    float highVolume() const { return high_; }
    float squealLevel() const { return squeal_; }
    float lowPitch() const { return lowPitch_; }
    int thuds() const { return thuds_; }
    // The last blow: metres per second lost in one step, and the game time it came (-1: none).
    float lastBlow() const { return blow_; }
    double lastBlowAt() const { return blowAt_; }

  private:
    engine::AudioSource& source(const char* name, const engine::Asset<engine::AudioClip>& clip, bool loop);
    static void keep(engine::AudioSource* s, bool on, float volume);

    engine::Ref<CarController> car_;
    engine::Ref<engine::AudioSource> lowSource_, highSource_, squealSource_, thudSource_;
    StepBlow steps_;
    float low_ = 0, high_ = 0, squeal_ = 0;
    float lowPitch_ = 1, highPitch_ = 1;
    float pendingThud_ = 0;
    int thuds_ = 0;
    float blow_ = 0;
    double blowAt_ = -1;
};

}  // namespace vehicles
