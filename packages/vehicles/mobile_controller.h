#pragma once
// The global mobile controller mode: which on-screen driving controls the player uses. Set by
// the settings and the in-level shortcut, read back from the store when a play screen starts
// (the garage writes the stored value without telling the package).
#include "engine/core/event.h"
#include "engine/core/service.h"

namespace vehicles {

enum class MobileControllerMode { TouchScreen = 0, Gyro = 1, SteeringWheel = 2 };

class MobileController final : public engine::Service {
  public:
    // Where the mode is stored (0 touch-screen buttons, 1 tilt, 2 steering wheel).
    static constexpr const char* kStoredKey = "controls";

    using engine::Service::Service;

    MobileControllerMode mode() const { return mode_; }
    // 0, 1 or 2; any other index leaves the mode as it is. True when the index was a mode.
    bool setMode(int index);
    void setMode(MobileControllerMode m) { setMode(static_cast<int>(m)); }
    // Take the stored mode; an unknown stored value keeps the current one.
    void loadStored();

    // Raised with the new mode whenever it changes, so shown controls switch at once.
    engine::Event<MobileControllerMode> changed;

  private:
    MobileControllerMode mode_ = MobileControllerMode::TouchScreen;
};

}  // namespace vehicles
