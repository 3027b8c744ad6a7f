/*
 * Turns keyboard, gamepad and on-screen stick readings into flight input for the player's
 * helicopter. Each update first retries a pending engine start, then shows or hides the sticks,
 * and last writes both input slots. Because the sticks are switched before they are read, one
 * hidden this frame already counts as centred. Disabling the component clears what it wrote to the
 * slots.
 */
#include "packages/helicopter/flight_controls.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "packages/helicopter/flight_stick.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/vehicles/controls_presence.h"
#include "packages/vehicles/vehicle_scene.h"

namespace helicopter {

namespace {

// The engine's gamepad axes; sticks read down as positive y.
constexpr int kLeftX = engine::PadLX, kLeftY = engine::PadLY, kRightX = engine::PadRX,
              kRightY = engine::PadRY;
constexpr float kDeadZone = 0.15f;

// Readings inside the dead zone become 0 and the rest pass unscaled, so 0.14 gives 0 but 0.2 stays
// 0.2. The exact 0 matters: fromKeys tests for it.
float axis(const engine::GamepadState& pad, int i) {
    if (!pad.connected) return 0;
    const float v = pad.axes[static_cast<std::size_t>(i)];
    return std::fabs(v) < kDeadZone ? 0.f : v;
}

// Opposite keys held together cancel to 0, the same as no key.
float keyAxis(const engine::KeyBindings& keys, engine::KeyBindings::Action neg,
              engine::KeyBindings::Action pos) {
    return (keys.held(pos) ? 1.f : 0.f) - (keys.held(neg) ? 1.f : 0.f);
}

}  // namespace

void FlightControls::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, leftStick);
    CP_FIELD(v, rightStick);
    CP_FIELD(v, startsEngine);
}

void FlightControls::onEnable() {
    // Re-armed on every enable; once the start succeeds, an engine stopped later stays off until
    // the controls are shown again.
    startPending_ = startsEngine;
    startPlayersEngine();
}

void FlightControls::startPlayersEngine() {
    if (!startPending_) return;
    // The player's helicopter, never another one of the scene; shown before it is there, the
    // controls start it when it comes.
    auto* scene = engine().findService<vehicles::VehicleScene>();
    engine::GameObject* player = scene ? scene->activePlayerVehicle() : nullptr;
    // Without a scene, a player vehicle or this component on it, the start stays pending and
    // update tries again.
    if (auto* heli = player ? player->getComponent<HelicopterController>() : nullptr) {
        heli->StartEngine();
        startPending_ = false;
    }
}

vehicles::FlightInput FlightControls::fromKeys(const engine::Input& in) const {
    vehicles::FlightInput f;
    using B = engine::KeyBindings;
    const auto& keys = engine().service<B>();
    f.forward = keyAxis(keys, B::FlyBack, B::FlyForward);
    f.turn = keyAxis(keys, B::FlyLeft, B::FlyRight);
    f.lift = keyAxis(keys, B::FlyDescend, B::FlyClimb);
    const engine::GamepadState& pad = in.gamepad();
    // Keys win axis by axis; the pad fills only those left at 0. The minus makes up positive: a
    // stick pushed up to -0.8 gives forward 0.8.
    if (f.forward == 0) f.forward = -axis(pad, kLeftY);
    if (f.turn == 0) f.turn = axis(pad, kLeftX);
    if (f.lift == 0) f.lift = -axis(pad, kRightY);
    f.strafe = axis(pad, kRightX);
    return f;
}

vehicles::FlightInput FlightControls::fromSticks() const {
    vehicles::FlightInput f;
    // A missing or inactive stick leaves its two axes at 0.
    if (const FlightStick* l = leftStick.get(); l && l->isActiveAndEnabled()) {
        f.forward = l->value().y;
        f.turn = l->value().x;
    }
    if (const FlightStick* r = rightStick.get(); r && r->isActiveAndEnabled()) {
        f.lift = r->value().y;
        f.strafe = r->value().x;
    }
    return f;
}

void FlightControls::showSticks() {
    const bool shown = engine().service<vehicles::ControlsPresence>().shown();
    for (FlightStick* s : {leftStick.get(), rightStick.get()})
        if (s && s->gameObject().activeSelf() != shown) s->gameObject().setActive(shown);
}

void FlightControls::update() {
    startPlayersEngine();
    showSticks();
    auto& input = engine().service<vehicles::PlayerInput>();
    input.setFlight(vehicles::InputSource::Keys, fromKeys(engine().service<engine::Input>()));
    input.setFlight(vehicles::InputSource::Screen, fromSticks());
}

void FlightControls::onDisable() {
    // Only the flight parts: the driving controls own the drive parts of the same slots.
    if (auto* input = engine().findService<vehicles::PlayerInput>()) {
        // With update no longer running, the last input would otherwise stay in the slots.
        input->setFlight(vehicles::InputSource::Keys, {});
        input->setFlight(vehicles::InputSource::Screen, {});
    }
}

}  // namespace helicopter
