/*
 * Merges the held drive keys and a connected gamepad into one DriveInput each frame and stores it
 * in the Keys slot of PlayerInput. The value is built from zero each time, so a released key
 * clears itself without a release event. A steering key overrides the stick, while each pedal
 * takes the stronger of key and trigger.
 */
#include "packages/vehicles/key_drive_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "packages/vehicles/player_input.h"

namespace vehicles {

namespace {
// The engine's gamepad axes.
constexpr int kLeftX = engine::PadLX;
constexpr int kLeftTrigger = engine::PadLT;
constexpr int kRightTrigger = engine::PadRT;
constexpr float kDeadZone = 0.15f;

float dead(float v) {
    // Rescales what lies beyond the dead zone so the output grows from 0 instead of jumping: 0.15
    // gives 0, 0.575 gives 0.5, 1 gives 1, and negative values mirror this.
    return std::fabs(v) < kDeadZone ? 0.f : (v - std::copysign(kDeadZone, v)) / (1.f - kDeadZone);
}
}  // namespace

// The engine's input is made first, so each frame reads the keys it has just applied.
KeyDriveInput::KeyDriveInput(engine::Engine& e) : Service(e) {
    e.service<engine::Input>();
    e.service<engine::KeyBindings>();
    e.service<PlayerInput>();
}

void KeyDriveInput::onInput() {
    const auto& in = engine().service<engine::Input>();
    const auto& keys = engine().service<engine::KeyBindings>();
    using B = engine::KeyBindings;
    const auto held = [&keys](B::Action a) { return keys.held(a) ? 1.f : 0.f; };
    DriveInput d;
    d.steer = held(B::DriveRight) - held(B::DriveLeft);
    d.throttle = held(B::DriveThrottle);
    d.brake = held(B::DriveBrake);
    d.handbrake = keys.held(B::DriveHandbrake);  // its keys and its controller button
    const engine::GamepadState& pad = in.gamepad();
    if (pad.connected) {
        // Left and right keys held together also sum to 0, so the stick steers then too.
        if (d.steer == 0) d.steer = std::clamp(dead(pad.axes[kLeftX]), -1.f, 1.f);
        d.throttle = std::max(d.throttle, std::clamp(dead(pad.axes[kRightTrigger]), 0.f, 1.f));
        d.brake = std::max(d.brake, std::clamp(dead(pad.axes[kLeftTrigger]), 0.f, 1.f));
    }
    engine().service<PlayerInput>().setDrive(InputSource::Keys, d);
}

}  // namespace vehicles
