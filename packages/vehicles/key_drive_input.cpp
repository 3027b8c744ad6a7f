#include "packages/vehicles/key_drive_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "packages/vehicles/player_input.h"

namespace vehicles {

namespace {
// Gamepad axes and buttons as the platform numbers them.
constexpr int kLeftX = 0;
constexpr int kLeftTrigger = 4;
constexpr int kRightTrigger = 5;
constexpr int kButtonB = 1;
constexpr float kDeadZone = 0.15f;

float dead(float v) {
    return std::fabs(v) < kDeadZone ? 0.f : (v - std::copysign(kDeadZone, v)) / (1.f - kDeadZone);
}
}  // namespace

// The engine's input is made first, so each frame reads the keys it has just applied.
KeyDriveInput::KeyDriveInput(engine::Engine& e) : Service(e) {
    e.service<engine::Input>();
    e.service<PlayerInput>();
}

void KeyDriveInput::onInput() {
    const auto& in = engine().service<engine::Input>();
    const auto held = [&in](const char* a, const char* b) { return in.key(a) || in.key(b); };
    DriveInput d;
    d.steer = (held("D", "Right") ? 1.f : 0.f) - (held("A", "Left") ? 1.f : 0.f);
    d.throttle = held("W", "Up") ? 1.f : 0.f;
    d.brake = held("S", "Down") ? 1.f : 0.f;
    d.handbrake = in.key("Space");
    const engine::GamepadState& pad = in.gamepad();
    if (pad.connected) {
        if (d.steer == 0) d.steer = std::clamp(dead(pad.axes[kLeftX]), -1.f, 1.f);
        d.throttle = std::max(d.throttle, std::clamp(dead(pad.axes[kRightTrigger]), 0.f, 1.f));
        d.brake = std::max(d.brake, std::clamp(dead(pad.axes[kLeftTrigger]), 0.f, 1.f));
        d.handbrake = d.handbrake || pad.buttons[kButtonB];
    }
    engine().service<PlayerInput>().setDrive(InputSource::Keys, d);
}

}  // namespace vehicles
