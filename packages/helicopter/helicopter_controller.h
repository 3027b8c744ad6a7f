#pragma once
// The helicopter flight package's flight model, on the root of the helicopter template next to
// the engine Rigidbody. An arcade model: the collective sets a climb or descent rate, the
// cyclic a wanted ground speed, the pedals a turn rate; the body leans into what it does. With
// no collective input it holds its altitude. Near the ground the rotor wash cushions it (ground
// effect), and once its skids touch down with no climb asked it settles and stays put. Flies on
// the player's input only while it is the active player vehicle.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "packages/vehicles/engine_loop.h"
#include "packages/vehicles/player_input.h"

namespace engine {
class Rigidbody;
}

namespace helicopter {

class HelicopterController : public engine::Behaviour {
  public:
    std::string kind = "helicopter";  // as the scenario state names it
    // Tuning, set per template. Speeds in m/s, accelerations in m/s², angles in degrees.
    float maxForwardSpeed = 40;
    float maxBackSpeed = 12;
    float maxSideSpeed = 12;
    float horizontalAccel = 10;       // most the cyclic can change the ground speed per second
    float horizontalResponse = 1.1f;  // per second: how fast the speed closes on the wanted one
    float climbRate = 9;
    float descentRate = 7;
    float verticalResponse = 2.5f;  // per second
    float holdGain = 1.2f;          // per second: climb rate per metre of altitude error
    float maxYawRate = 65;          // degrees per second
    float maxPitch = 14;
    float maxBank = 24;
    float attitudeGain = 4;        // per second
    float groundEffectHeight = 9;  // metres above ground where the cushion starts
    float groundEffectLift = 3;    // extra lift at the ground
    float touchdownSpeed = 1.2f;   // the most descent rate the cushion lets reach the ground
    float spoolTime = 3;           // seconds from rotor stop to full revs
    float rotorSpinRate = 810;     // degrees per second of the rotors at full revs
    bool engineRunning = false;
    engine::Asset<engine::AudioClip> rotorLowClip, rotorHighClip;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDisable() override;

    void StartEngine() { engineRunning = true; }
    void StopEngine() { engineRunning = false; }

    // 0 stopped … 1 full revs.
    float rotor() const { return rotor_; }
    // Lift asked of the rotors: 0 none, 0.5 hover, 1 full climb.
    float collective() const { return collective_; }
    bool grounded() const { return grounded_; }
    float holdAltitude() const { return holdAltitude_; }
    bool holdingAltitude() const { return holding_; }
    float heightAboveGround() const { return height_; }
    const vehicles::EngineLoop& sound() const { return sound_; }

  private:
    void spinRotors(float dt);

    float rotor_ = 0;
    float collective_ = 0;
    bool grounded_ = false;
    bool holding_ = false;
    float holdAltitude_ = 0;
    float height_ = 0;
    float rotorAngle_ = 0;
    engine::Vec3 expected_{0.f};  // where this step's velocity takes it
    // The model's rotors, found by name at start, with the pose the model gave them.
    engine::Ref<engine::GameObject> rotorFront_, rotorRear_;
    engine::Quat rotorFrontBase_{1, 0, 0, 0}, rotorRearBase_{1, 0, 0, 0};
    vehicles::EngineLoop sound_;
};

}  // namespace helicopter
