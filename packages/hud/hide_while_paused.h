#pragma once
// Fades the HUD out while the game is paused (time scale 0), so the pause screen below the play
// screen's canvas is not drawn over; its buttons take no hits meanwhile. Sits next to a
// CanvasGroup on the HUD's root and only touches that group: the widgets keep their own state.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
}

namespace hud {

class HideWhilePaused : public engine::Behaviour {
  public:
    engine::Ref<engine::CanvasGroup> group;  // none: the group on this object

    void reflect(engine::FieldVisitor& v) override;
    void update() override;
};

}  // namespace hud
