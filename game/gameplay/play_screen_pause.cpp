#include "game/gameplay/play_screen_pause.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "game/core/manager.h"

namespace game {

engine::Ref<PopupScreen> showPauseScreen(engine::Engine& e) {
    engine::GameObject& copy = e.instantiate(*Manager::config()->gameGUI.pauseScreen);
    // A pause template that is a surface of its own stays one, above the play screen.
    if (engine::GameObject* root = Manager::uiRoot(); root && !copy.getComponent<engine::Canvas>())
        copy.setParent(root, false);
    engine::Ref<PopupScreen> screen(copy.getComponent<PopupScreen>());
    if (auto* s = screen.get()) s->OnShow();
    return screen;
}

void hidePauseScreen(engine::Engine& e, engine::Ref<PopupScreen>& pause) {
    PopupScreen* p = pause.get();
    if (!p) return;
    p->OnHide();
    e.destroy(p->gameObject());
}

}  // namespace game
