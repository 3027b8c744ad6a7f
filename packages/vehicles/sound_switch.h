#pragma once
// Whether vehicle sounds may play. The game installs its sound switch here, so the packages
// follow the player's setting without knowing the game; until then every sound may play.
#include <functional>
#include <utility>

#include "engine/core/service.h"

namespace vehicles {

class SoundSwitch final : public engine::Service {
  public:
    using engine::Service::Service;

    void setSource(std::function<bool()> allowed) { allowed_ = std::move(allowed); }
    bool on() const { return !allowed_ || allowed_(); }

  private:
    std::function<bool()> allowed_;
};

}  // namespace vehicles
