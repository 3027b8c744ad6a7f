#pragma once
#include "engine/core/component.h"

namespace game {

// Base of every screen. Manager::ShowScreen never calls OnShow; the play screens' operations
// and the two in-level controllers (for their pause screen) do.
class PopupScreen : public engine::Behaviour {
  public:
    virtual void OnHide() {}
    virtual void OnShow() {}
};

}  // namespace game
