#pragma once
// What the player asks of the vehicle this frame, gathered from every source (keyboard, gamepad,
// on-screen controls, the scenario autopilot) and read by the vehicle controllers. Sources write
// during the input and update phases; controllers read in fixedUpdate. It is cleared of the
// on-screen contributions at the start of each frame, so a released control never sticks.
#include <algorithm>

#include "engine/core/service.h"

namespace vehicles {

// Ground vehicles: car, truck, protocol car, motorbike.
struct DriveInput {
    float steer = 0;      // -1 full left … +1 full right
    float throttle = 0;   // 0…1 forward drive (reverse comes from brake held at rest)
    float brake = 0;      // 0…1
    bool handbrake = false;
};

// The helicopter.
struct FlightInput {
    float forward = 0;  // -1 back … +1 forward (pitch)
    float turn = 0;     // -1 left … +1 right (yaw)
    float lift = 0;     // -1 descend … +1 climb (collective)
    float strafe = 0;   // -1 left … +1 right (roll)
};

class PlayerInput final : public engine::Service {
public:
    using engine::Service::Service;

    DriveInput drive;
    FlightInput flight;

    // The combined input, each axis clamped to its range.
    DriveInput driveClamped() const {
        DriveInput d = drive;
        d.steer = std::clamp(d.steer, -1.f, 1.f);
        d.throttle = std::clamp(d.throttle, 0.f, 1.f);
        d.brake = std::clamp(d.brake, 0.f, 1.f);
        return d;
    }
    FlightInput flightClamped() const {
        FlightInput f = flight;
        f.forward = std::clamp(f.forward, -1.f, 1.f);
        f.turn = std::clamp(f.turn, -1.f, 1.f);
        f.lift = std::clamp(f.lift, -1.f, 1.f);
        f.strafe = std::clamp(f.strafe, -1.f, 1.f);
        return f;
    }

    void onInput() override {
        drive = {};
        flight = {};
    }
};

}  // namespace vehicles
