#pragma once
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace hud {

// Show or hide a gauge's panel, touching it only when that changes.
inline void showPanel(const engine::Ref<engine::GameObject>& panel, bool on) {
    if (engine::GameObject* p = panel.get(); p && p->activeSelf() != on) p->setActive(on);
}

}  // namespace hud
