#pragma once
// The vehicle package's car controller at the root of car, truck and protocol-car templates:
// drives the root's Rigidbody as a raycast vehicle from what the player asks (PlayerInput) or,
// for a vehicle the player does not drive, from what its own driver asks (setDriverInput).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "packages/vehicles/player_input.h"
#include "packages/vehicles/step_blow.h"

namespace engine {
class RaycastVehicle;
class Rigidbody;
}  // namespace engine

namespace vehicles {

class CarController : public engine::Behaviour {
  public:
    // ---- set in the template
    std::string kind = "car";  // "car" or "truck", as the scenario state names it
    bool engineRunning = false;
    bool useFuelConsumption = false;
    float fuelConsumptionRate = 0;  // litres per second at full throttle; idling takes a tenth
    float fuel = 100;               // litres in the tank
    float fuelCapacity = 100;       // litres
    float refuelRate = 25;          // litres per second while standing in a "ReFuel" zone

    float engineForce = 8000;  // newtons at the driven wheels at the torque curve's peak
    // Share of engineForce from rest (first) to top speed (last), evenly spaced.
    std::vector<float> torqueCurve{0.85f, 1.f, 1.f, 0.9f, 0.75f, 0.55f, 0.3f};
    float topSpeed = 150;              // km/h
    float reverseForce = 4500;         // newtons
    float reverseSpeed = 30;           // km/h
    float brakeDeceleration = 11;      // metres per second squared with the brake fully down
    float handbrakeDeceleration = 14;  // on the rear wheels
    float airDrag = 0.45f;             // newtons per (metre per second) squared
    float rollingResistance = 150;     // newtons while rolling
    float engineBraking = 1.9f;        // metres per second squared off the throttle, engine running
    bool frontDrive = false;           // rear-wheel drive otherwise
    int gears = 5;                     // for the engine sound's revs

    float steerAngle = 34;             // degrees at walking speed
    float steerAngleAtTop = 7;         // degrees at top speed
    float steerRampSeconds = 0.2f;     // from straight to full lock with a key held
    float steerReturnSeconds = 0.15f;  // and back to straight once it is let go
    // Yaw rate in degrees per second with full lock from fullYawSpeed (metres per second) on,
    // less below it. The body is held to it whatever the pedals do, so full lock turns the car
    // briskly without ever spinning it.
    float maxYawRate = 55;
    float fullYawSpeed = 3;
    float yawFollow = 30;          // per second: how fast the body's yaw is brought to that
    float sideSlipDamping = 2.5f;  // per second: how fast sideways sliding is taken out

    // Wheels: suspension tops in vehicle space, front pair first (WheelFL, WheelFR), then
    // the rear pairs (WheelRL, WheelRR, WheelRL2, WheelRR2).
    std::vector<engine::Vec3> wheelPositions{
        {-0.8f, 0.62f, 1.35f}, {0.8f, 0.62f, 1.35f}, {-0.8f, 0.62f, -1.3f}, {0.8f, 0.62f, -1.3f}};
    float wheelRadius = 0.36f;       // metres
    float suspensionRest = 0.3f;     // metres
    float suspensionTravel = 0.25f;  // metres
    float suspensionStiffness = 32;  // per kilogram of chassis
    float dampingCompression = 4.4f;
    float dampingRelaxation = 5.2f;
    float tyreGrip = 2.6f;       // friction slip of every tyre
    float handbrakeGrip = 0.9f;  // rear tyres while the handbrake is on
    float rollInfluence = 0.04f;

    // A blow (a wall, a parked car) throws the car back by this share of the speed it lost, up to
    // 3 m/s: a short bounce rather than a dead stop; it then comes to rest by what it hit.
    float bounce = 0.3f;

    float flipRecoverSeconds = 3;  // on its side or roof this long, it is set back on its wheels

    CarController() = default;
    CarController(const CarController&) = default;
    ~CarController() override;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onTriggerStay(engine::Collider& other) override;

    // ---- the package's operations
    // Stop a running engine, start a stopped one (an empty tank does not start).
    void KillOrStartEngine();
    void StartEngine();
    void StopEngine() { engineRunning = false; }
    // After the car was put somewhere at rest: wheels straight, springs at rest, no pending flip.
    void settle();
    // Speed of the body in km/h.
    float speedKmh() const;
    // Its speed along the car's heading, km/h: negative while reversing.
    float forwardKmh() const;

    // ---- for the vehicle's own driver (not the player) and for the sounds, marks and HUD
    void setDriverInput(const DriveInput& in) { runtime_.driver = in; }
    // The input used in the last physics step (after the engine and fuel rules).
    const DriveInput& appliedInput() const { return runtime_.applied; }
    // Engine speed 0 (idle) … 1 (red line), for the engine sound.
    float revs() const { return runtime_.revs; }
    int wheelCount() const;
    // The tyre slides (grip lost, handbrake lock); then the marks and the squeal.
    bool wheelSliding(int wheel) const;
    bool anyWheelSliding() const;
    // Ground point under wheel `i`, valid while it touches the ground.
    bool wheelContact(int i, engine::Vec3& point) const;

  private:
    // Runtime state: a copy (template instantiation) starts with none of it.
    struct Runtime {
        Runtime();
        Runtime(const Runtime&);
        ~Runtime();
        Runtime& operator=(const Runtime&) { return *this; }
        std::unique_ptr<engine::RaycastVehicle> vehicle;
        engine::Ref<engine::Rigidbody> body;
        DriveInput driver;
        DriveInput applied;
        float steer = 0;       // degrees, current front-wheel angle
        float steerShare = 0;  // -1 … 1 of the lock the wheel is turned to
        float revs = 0;
        float flipTime = 0;
        StepBlow lastStep;         // the body as this controller left it a step ago
        float bounceLeft = 0;      // seconds the car is still settling after a bounce
        std::vector<float> spin;   // wheel rotation, radians
        std::vector<float> slide;  // per wheel, 0 grip … 1 sliding
        std::vector<engine::Ref<engine::GameObject>> wheels;  // the model's wheels, by index
        std::vector<engine::Vec3> wheelRestLocal;
        std::vector<engine::Quat> wheelRestRotation;
        std::vector<std::uint64_t> marks;  // skidmark streak per wheel
    };

    bool ensureVehicle();
    void findWheelModels();
    DriveInput readInput() const;
    void drive(const DriveInput& in, float dt);
    void burnFuel(float throttle, float dt);
    // Holds the body's yaw to what the steering asks and takes out sideways sliding.
    void holdToTheTyres(float fwd, float dt);
    void recoverFromFlip(float dt);
    // After a physics step that took a blow's worth of speed off the body, sends it back a little.
    void bounceOffABlow(float dt);
    // Whether the first thing along `towards` from the body is static geometry.
    bool struckSomethingFixed(engine::Vec3 towards);
    void markSkids();
    float torqueShare(float speedRatio) const;

    Runtime runtime_;
};

}  // namespace vehicles
