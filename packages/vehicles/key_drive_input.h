#pragma once
// Keyboard and first gamepad as a drive input source (engine service): W/Up throttle,
// S/Down brake and reverse, A/Left and D/Right steer, Space handbrake; the gamepad's left
// stick steers, its right trigger throttles, its left trigger brakes, B is the handbrake.
// It writes the Keys slot's drive part at the start of every frame.
#include "engine/core/service.h"

namespace vehicles {

class KeyDriveInput final : public engine::Service {
  public:
    explicit KeyDriveInput(engine::Engine& e);
    void onInput() override;
};

}  // namespace vehicles
