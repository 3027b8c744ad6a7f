/*
 * Shows the control group of the current mode and turns the presses on it into the Screen slot of
 * PlayerInput. Mode changes arrive through the MobileController event, while pause and presence
 * are polled in update, and both paths end in showMode. Each frame's input starts at zero and is
 * written even when no group is shown, so hiding the controls also lets go of the pedals.
 */
#include "packages/vehicles/mobile_controls.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "packages/vehicles/controls_presence.h"
#include "packages/vehicles/player_input.h"
#include "packages/vehicles/steering_wheel.h"
#include "packages/vehicles/tilt_steering.h"
#include "packages/vehicles/touch_input.h"

namespace vehicles {

void MobileControls::onEnable() {
    auto& mc = engine().service<MobileController>();
    // The flag pairs each add with one remove, so repeated enabling cannot register the handler
    // twice.
    if (!subscribed_) {
        mc.changed.add(*this, &MobileControls::showMode);
        subscribed_ = true;
    }
    // The mode may have changed while this was disabled and unsubscribed, so the groups are
    // brought up to date here.
    showMode(mc.mode());
}

void MobileControls::onDisable() {
    if (subscribed_) {
        engine().service<MobileController>().changed.remove(*this, &MobileControls::showMode);
        subscribed_ = false;
    }
    // Hidden controls ask nothing; the flight part of the slot belongs to the flight controls.
    engine().service<PlayerInput>().setDrive(InputSource::Screen, {});
}

engine::GameObject* MobileControls::group(MobileControllerMode mode) const {
    switch (mode) {
        case MobileControllerMode::TouchScreen:
            return touchScreen.get();
        case MobileControllerMode::Gyro:
            return gyro.get();
        case MobileControllerMode::SteeringWheel:
            return steeringWheel.get();
    }
    // Reached only by a value outside the enum. Callers must check for null anyway, since a
    // group's reference may be unset.
    return nullptr;
}

bool MobileControls::paused() const {
    return engine().timeScale() == 0;
}

void MobileControls::showMode(MobileControllerMode mode) {
    // Remembers the state the groups are shown for; update compares against it and calls back here
    // only when it differs.
    pausedShown_ = paused();
    presentShown_ = engine().service<ControlsPresence>().shown();
    for (auto m :
         {MobileControllerMode::TouchScreen, MobileControllerMode::Gyro, MobileControllerMode::SteeringWheel})
        if (engine::GameObject* g = group(m)) g->setActive(m == mode && !pausedShown_ && presentShown_);
}

void MobileControls::update() {
    const MobileControllerMode mode = engine().service<MobileController>().mode();
    if (paused() != pausedShown_ || engine().service<ControlsPresence>().shown() != presentShown_)
        showMode(mode);
    engine::GameObject* shown = group(mode);
    DriveInput d;
    if (shown && shown->activeInHierarchy()) {
        // The UI lays itself out in the input phase only when pointers moved; a finger that
        // rests on a control, or a resting pointer standing in for the tilt, still needs this
        // frame's rectangles to be found under.
        auto& ui = engine().service<engine::UiSystem>();
        const bool pointing =
            engine().service<engine::Input>().anyPointerHeld() || mode == MobileControllerMode::Gyro;
        if (ui.surfaces().empty() && pointing) ui.updateLayout();
        const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
        for (TouchInput* t : shown->getComponentsInChildren<TouchInput>()) {
            const TouchInput::Press p = t->sample();
            switch (t->role) {
                case TouchInput::Role::Left:
                    // Steering adds up, so left and right held together cancel to 0. Sums may pass
                    // 1 when several controls share a role; PlayerInput clamps them when it adds
                    // up the sources.
                    d.steer -= p.held ? 1.f : 0.f;
                    break;
                case TouchInput::Role::Right:
                    d.steer += p.held ? 1.f : 0.f;
                    break;
                case TouchInput::Role::Accelerate:
                    d.throttle += p.held ? 1.f : 0.f;
                    break;
                case TouchInput::Role::Brake:
                    d.brake += p.held ? 1.f : 0.f;
                    break;
                case TouchInput::Role::Wheel:
                    // Called even when nothing holds the wheel, because that call is what springs
                    // it back. At its default 540 degrees a second, a full 135 degree turn takes
                    // 0.25 seconds of real time to return.
                    if (auto* w = t->gameObject().getComponent<SteeringWheel>()) d.steer += w->steer(p, dt);
                    break;
            }
        }
        if (mode == MobileControllerMode::Gyro)
            if (auto* tilt = shown->getComponentInChildren<TiltSteering>()) d.steer += tilt->steer();
    }
    engine().service<PlayerInput>().setDrive(InputSource::Screen, d);
}

}  // namespace vehicles
