#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace hud {

// Show or hide a gauge's panel, touching it only when that changes.
inline void showPanel(const engine::Ref<engine::GameObject>& panel, bool on) {
    if (engine::GameObject* p = panel.get(); p && p->activeSelf() != on) p->setActive(on);
}

// A dial or bar of the HUD: a panel shown only while the player's vehicle has what it reads,
// updated from that vehicle every frame.
class Gauge : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panel;  // shown while there is something to read

    void reflect(engine::FieldVisitor& v) override { CP_FIELD(v, panel); }
};

}  // namespace hud
