#include "packages/vehicles/controls_presence.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace vehicles {

namespace {

// A stick pushed this far, or a trigger pulled, is the player using the pad (not drift).
constexpr float kPadActive = 0.5f;

bool padUsed(const engine::GamepadState& pad) {
    if (!pad.connected) return false;
    for (bool b : pad.buttons)
        if (b) return true;
    for (float a : pad.axes)
        if (std::fabs(a) > kPadActive) return true;
    return false;
}

}  // namespace

bool ControlsPresence::shown() {
    const std::uint64_t frame = engine().time().frameCount;
    if (frame == frame_) return shown_ || kept_;
    frame_ = frame;
    const engine::Input& in = engine().service<engine::Input>();
    bool pointing = false;
    for (const engine::PointerEvent& e : in.pointerEvents())
        if (e.action == engine::PointerAction::Down) pointing = true;
    if (pointing)
        shown_ = true;
    else if (!in.keysPressed().empty() || padUsed(in.gamepad()))
        shown_ = false;
    return shown_ || kept_;
}

}  // namespace vehicles
