#pragma once
// What the player asks of the vehicle, gathered from every source (keyboard and gamepad, the
// on-screen controls, the scenario autopilot) and read by the vehicle controllers in their
// fixedUpdate. Each source owns one slot and keeps it current (zeroing it when its controls are
// released or it goes away); the controllers read the sum, each axis clamped to its range.
#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/core/service.h"

namespace vehicles {

// Ground vehicles: car, truck, protocol car, motorbike.
struct DriveInput {
    float steer = 0;     // -1 full left … +1 full right
    float throttle = 0;  // 0…1 forward drive
    float brake = 0;     // 0…1; held at rest it reverses
    bool handbrake = false;
};

// The helicopter.
struct FlightInput {
    float forward = 0;  // -1 back … +1 forward (pitch)
    float turn = 0;     // -1 left … +1 right (yaw)
    float lift = 0;     // -1 descend … +1 climb (collective)
    float strafe = 0;   // -1 left … +1 right (roll)
};

enum class InputSource : std::size_t { Keys, Screen, Autopilot, Count };

class PlayerInput final : public engine::Service {
  public:
    using engine::Service::Service;

    void setDrive(InputSource s, const DriveInput& d) { drive_[index(s)] = d; }
    void setFlight(InputSource s, const FlightInput& f) { flight_[index(s)] = f; }
    void clear(InputSource s) {
        drive_[index(s)] = {};
        flight_[index(s)] = {};
    }

    // One source's part alone.
    const DriveInput& drive(InputSource s) const { return drive_[index(s)]; }
    DriveInput drive() const {
        DriveInput sum;
        for (const auto& d : drive_) {
            sum.steer += d.steer;
            sum.throttle += d.throttle;
            sum.brake += d.brake;
            sum.handbrake = sum.handbrake || d.handbrake;
        }
        sum.steer = std::clamp(sum.steer, -1.f, 1.f);
        sum.throttle = std::clamp(sum.throttle, 0.f, 1.f);
        sum.brake = std::clamp(sum.brake, 0.f, 1.f);
        return sum;
    }
    FlightInput flight() const {
        FlightInput sum;
        for (const auto& f : flight_) {
            sum.forward += f.forward;
            sum.turn += f.turn;
            sum.lift += f.lift;
            sum.strafe += f.strafe;
        }
        sum.forward = std::clamp(sum.forward, -1.f, 1.f);
        sum.turn = std::clamp(sum.turn, -1.f, 1.f);
        sum.lift = std::clamp(sum.lift, -1.f, 1.f);
        sum.strafe = std::clamp(sum.strafe, -1.f, 1.f);
        return sum;
    }

  private:
    static constexpr std::size_t kSources = static_cast<std::size_t>(InputSource::Count);
    static std::size_t index(InputSource s) { return static_cast<std::size_t>(s); }
    std::array<DriveInput, kSources> drive_{};
    std::array<FlightInput, kSources> flight_{};
};

}  // namespace vehicles
