/*
 * Each frame the canvas group's alpha and raycast blocking are set from the engine's time scale,
 * so values written there by other code last until the next update.
 */
#include "packages/hud/hide_while_paused.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace hud {

void HideWhilePaused::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, group);
}

void HideWhilePaused::update() {
    engine::CanvasGroup* g = group.get();
    if (!g) g = gameObject().getComponent<engine::CanvasGroup>();
    if (!g) return;
    const bool paused = engine().timeScale() <= 0;
    g->alpha = paused ? 0.f : 1.f;
    g->blocksRaycasts = !paused;
}

}  // namespace hud
