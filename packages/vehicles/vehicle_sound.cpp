/*
 * Plays a vehicle's engine, tyre squeal and thud from four audio sources made as its children in
 * start. The physics step only measures blows and leaves the hardest in pendingThud_; update, once
 * a frame, turns it into a sound. Update also derives the loop volumes from the car's state and
 * lets keep start or stop each loop to match.
 */
#include "packages/vehicles/vehicle_sound.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace vehicles {

void VehicleSound::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, engineLow);
    CP_FIELD(v, engineHigh);
    CP_FIELD(v, squeal);
    CP_FIELD(v, thud);
    CP_FIELD(v, engineVolume);
    CP_FIELD(v, squealVolume);
    CP_FIELD(v, thudSpeed);
}

engine::AudioSource& VehicleSound::source(const char* name, const engine::Asset<engine::AudioClip>& clip,
                                          bool loop) {
    engine::GameObject& o = engine().createObject(name, &gameObject());
    auto& s = o.addComponent<engine::AudioSource>();
    // The source stays silent and stopped until update decides it should be heard.
    s.setPlayOnAwake(false);
    s.setLoop(loop);
    s.setClip(clip);
    s.setVolume(0);
    return s;
}

void VehicleSound::start() {
    car_ = engine::Ref<CarController>(gameObject().getComponent<CarController>());
    lowSource_ = engine::Ref<engine::AudioSource>(&source("EngineLow", engineLow, true));
    highSource_ = engine::Ref<engine::AudioSource>(&source("EngineHigh", engineHigh, true));
    squealSource_ = engine::Ref<engine::AudioSource>(&source("TyreSqueal", squeal, true));
    thudSource_ = engine::Ref<engine::AudioSource>(&source("Thud", thud, false));
}

void VehicleSound::fixedUpdate() {
    // A blow: the body lost more speed in one step than brakes and drag can take.
    const auto* rb = gameObject().getComponent<engine::Rigidbody>();
    if (!rb) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime);
    // Called every step, even for soft ones, since it also remembers this velocity for the next
    // comparison.
    const StepBlow::Step step = steps_.step(rb->velocity(), gameObject().transform().position(), dt);
    // Unlike the sparks, any such loss counts, one that game code made too (a reset's stop).
    const float lost = glm::length(step.lost);
    if (step.measured && lost > thudSpeed) {
        // Several physics steps can run before one update, so the hardest blow is kept, while
        // blow_ and blowAt_ hold the latest.
        pendingThud_ = std::max(pendingThud_, lost);
        blow_ = lost;
        blowAt_ = engine().time().time;
    }
}

void VehicleSound::keep(engine::AudioSource* s, bool on, float volume) {
    if (!s) return;
    if (!on) {
        if (s->isPlaying()) s->stop();
        return;
    }
    // Volume is set before play so a loop starts at the right loudness, and changes of 0.01 or
    // less are skipped. A loop already playing is not restarted.
    if (std::fabs(s->volume() - volume) > 0.01f) s->setVolume(volume);
    if (!s->isPlaying()) s->play();
}

void VehicleSound::update() {
    const CarController* car = car_.get();
    auto* scene = engine().findService<VehicleScene>();
    // Without a VehicleScene service the vehicle is heard; without a car controller nothing
    // sounds.
    const bool on = car && (!scene || scene->soundOn());
    low_ = high_ = squeal_ = 0;
    if (on && car->engineRunning) {
        const float r = std::clamp(car->revs(), 0.f, 1.f);
        // Idle with no throttle gives 0.45 of engineVolume. At half revs off the throttle it is
        // 0.725, split evenly by the crossfade into 0.3625 for each loop; full throttle raises the
        // total to 1.
        const float loud = engineVolume * (0.45f + 0.55f * std::max(car->appliedInput().throttle, r));
        low_ = loud * (1.f - r);
        high_ = loud * r;
        // Both recordings rise in pitch with the revs; the crossfade moves the timbre along.
        lowPitch_ = 0.8f + 1.1f * r;
        highPitch_ = 0.65f + 0.6f * r;
        for (auto [s, pitch] :
             {std::pair{lowSource_.get(), lowPitch_}, std::pair{highSource_.get(), highPitch_}})
            if (s && std::fabs(s->pitch() - pitch) > 0.005f) s->setPitch(pitch);
    }
    if (on && car->anyWheelSliding()) squeal_ = squealVolume;
    // Both engine loops run with the engine, only their volumes follow the revs.
    const bool engineOn = on && car->engineRunning;
    keep(lowSource_.get(), engineOn, low_);
    keep(highSource_.get(), engineOn, high_);
    keep(squealSource_.get(), squeal_ > 0, squeal_);
    if (pendingThud_ > 0) {
        if (on && thudSource_.alive()) {
            // Loudness grows with the speed lost: 6 gives 0.5, 12 or more gives full volume, and
            // anything under 3 stays at 0.25.
            thudSource_->setVolume(std::clamp(pendingThud_ / 12.f, 0.25f, 1.f));
            thudSource_->play();
            ++thuds_;
        }
        // Cleared even when sound is off, so a muted blow is not played late once sound returns.
        pendingThud_ = 0;
    }
}

void VehicleSound::onDisable() {
    for (auto* s : {lowSource_.get(), highSource_.get(), squealSource_.get()})
        if (s) s->stop();
    // Otherwise the first step after enabling again would be compared with a velocity from before
    // the pause and could count as a blow.
    steps_.forget();
}

}  // namespace vehicles
