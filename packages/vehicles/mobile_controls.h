#pragma once
// The on-screen driving controls canvas: one group of controls per controller mode, of which
// only the current mode's is shown (switching the moment the mode changes), and none while the
// game is paused (time scale 0), so the pause screen is never covered by them, nor while the
// player drives by keys or gamepad (ControlsPresence). Every frame it
// turns what the player holds on the shown group into the on-screen slot of PlayerInput, and
// empties that slot when the controls are hidden.
#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "packages/vehicles/mobile_controller.h"

namespace vehicles {

class MobileControls : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> touchScreen;    // mode 0: left, right, accelerate, brake
    engine::Ref<engine::GameObject> gyro;           // mode 1: the pedals and the tilt display
    engine::Ref<engine::GameObject> steeringWheel;  // mode 2: the wheel and the pedals

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, touchScreen);
        CP_FIELD(v, gyro);
        CP_FIELD(v, steeringWheel);
    }
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Show the group of `mode` (unless paused) and hide the others.
    void showMode(MobileControllerMode mode);

  private:
    engine::GameObject* group(MobileControllerMode mode) const;
    bool paused() const;
    bool subscribed_ = false;
    bool pausedShown_ = false;  // the groups were last shown for a paused game
    bool presentShown_ = true;  // and for a player on touch or pointer (ControlsPresence)
};

}  // namespace vehicles
