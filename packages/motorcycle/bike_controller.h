#pragma once
// The motorcycle package's bike, on the root of a bike template next to the engine Rigidbody:
// two raycast wheels with springs carry the body, the rear wheel drives, the front steers (less
// at speed), and a roll stabiliser keeps it upright, leaned into the turn as far as the
// speed and the turn ask. Reads the Drive part of PlayerInput while it is the active player
// vehicle; drives only once its start-engine flag is set.
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "packages/vehicles/engine_loop.h"

namespace engine {
class Rigidbody;
}

namespace motorcycle {

class BikeController : public engine::Behaviour {
  public:
    std::string kind = "bike";  // as the scenario state names it
    // Tuning, set per template. Positions in the bike's space (origin on the ground under its
    // centre), metres; speeds m/s; accelerations m/s²; angles degrees.
    engine::Vec3 frontWheel{0, 0.33f, 0.72f};  // hub centres
    engine::Vec3 rearWheel{0, 0.33f, -0.72f};
    float wheelRadius = 0.33f;
    float suspensionTravel = 0.2f;
    float springRate = 150;    // per second squared: spring force per metre, per kilogram on the wheel
    float springDamping = 16;  // per second
    float engineAccel = 8.5f;  // at standstill; falls away towards the top speed
    float topSpeed = 42;
    float brakeDecel = 13;
    float reverseSpeed = 3.5f;
    float maxSteerSlow = 30;     // front wheel lock at walking pace
    float maxSteerFast = 4;      // and at the top speed
    float maxLateralAccel = 11;  // the tyres' grip in a turn
    float minTurnRate = 50;      // degrees per second: the least and the most turn full lock
    float maxTurnRate = 62;      // gives once rolling (a second of it turns about 45 degrees)
    float steerRate = 5;         // per second: full lock in 0.2 s, back to centre as fast
    float maxLean = 42;
    float lateralGrip = 9;     // per second: how fast sideways slip is taken out
    float leanResponse = 7;    // per second
    bool startEngine = false;  // the start-engine flag: no drive until it is set
    engine::Asset<engine::AudioClip> engineIdleClip, engineHighClip;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDisable() override;

    // Adds the engine loop to the bike (the play screen does this as the engine starts).
    void InitializeSounds();

    float speedKmh() const;
    float revs() const { return revs_; }
    bool grounded() const { return wheelsDown_ > 0; }
    int wheelsDown() const { return wheelsDown_; }
    // Lean angle in degrees, positive to the right.
    float lean() const;
    // Within 60 degrees of upright.
    bool upright() const;
    const vehicles::EngineLoop& sound() const { return sound_; }
    // The front wheel's steering angle and both wheels' roll, degrees (for the model's wheels).
    float steerAngle() const { return steerAngle_; }
    float wheelSpin() const { return wheelSpin_; }

  private:
    struct Contact {
        engine::Vec3 point{0.f};
        engine::Vec3 normal{0.f, 1.f, 0.f};        // the way its spring pushes
        engine::Vec3 groundNormal{0.f, 1.f, 0.f};  // the ground's own
        float perKg = 0;        // spring and damper force per kilogram of the wheel's share
        float compression = 0;  // metres the spring is pressed in
    };
    // Where a wheel touches the ground and how hard its spring pushes; none in the air.
    std::optional<Contact> wheel(engine::Rigidbody& body, engine::Vec3 hub);

    float steer_ = 0;  // smoothed steering input
    float revs_ = 0;
    float throttle_ = 0;
    int wheelsDown_ = 0;
    bool upright_ = true;
    float ahead_ = 0;       // forward speed, m/s
    float steerAngle_ = 0;  // degrees, positive right
    float wheelSpin_ = 0;   // degrees
    // The model's wheels, found by name at start, with the pose the model gave them.
    engine::Ref<engine::GameObject> wheelFront_, wheelRear_;
    engine::Quat wheelFrontBase_{1, 0, 0, 0}, wheelRearBase_{1, 0, 0, 0};
    engine::Vec3 wheelFrontAt_{0.f}, wheelRearAt_{0.f};
    // How far each spring is pressed in: the drawn wheel rides up by as much, staying on the
    // ground while the body sinks on its springs.
    float frontCompression_ = 0, rearCompression_ = 0;
    vehicles::EngineLoop sound_;
};

}  // namespace motorcycle
