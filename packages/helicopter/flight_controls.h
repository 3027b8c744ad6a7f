#pragma once
// The helicopter's controls, on the play screen's ChinockController object: they take input
// only while that object is active. Keyboard: W/S fly forward and back, A/D and Left/Right
// turn, Up/Space climb, Down/Left Shift descend. First gamepad: left stick flies (y) and turns
// (x), right stick climbs and descends (y) and slips sideways (x). The on-screen sticks work the
// same way as the gamepad's. Keys and gamepad go to the Keys slot of PlayerInput (its flight
// part only), the on-screen sticks to the Screen slot; the sticks hide while the player flies by
// keys or gamepad.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "packages/vehicles/player_input.h"

namespace engine {
class Input;
}

namespace helicopter {

class FlightStick;

class FlightControls : public engine::Behaviour {
  public:
    engine::Ref<FlightStick> leftStick;   // fly and turn
    engine::Ref<FlightStick> rightStick;  // climb, descend, slip
    bool startsEngine = true;             // showing the controls starts the player helicopter's engine

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

    // What the keyboard and gamepad ask this frame, and what the on-screen sticks ask.
    vehicles::FlightInput fromKeys(const engine::Input& input) const;
    vehicles::FlightInput fromSticks() const;

  private:
    void startPlayersEngine();
    // The on-screen sticks show while the player plays by touch or pointer.
    void showSticks();
    bool startPending_ = false;  // shown, and the player's helicopter not started yet
};

}  // namespace helicopter
