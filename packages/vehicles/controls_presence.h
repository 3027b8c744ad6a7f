#pragma once
// Whether the on-screen driving and flight controls (wheel, pedals, arrows, sticks) show: they
// do while the player plays by touch or pointer, and go away once a key or the gamepad is used,
// coming back with the next touch or pointer press. Keys and the gamepad drive whether or not
// the controls show.
#include <cstdint>

#include "engine/core/service.h"

namespace vehicles {

class ControlsPresence final : public engine::Service {
  public:
    using engine::Service::Service;

    // This frame's answer (read from the frame's input the first time it is asked).
    bool shown();
    // While held (the in-level walk-through teaching them), the controls show whatever is used.
    void keepShown(bool on) { kept_ = on; }

  private:
    bool shown_ = true;
    bool kept_ = false;
    std::uint64_t frame_ = ~std::uint64_t{0};
};

}  // namespace vehicles
