/*
 * Decides whether the navigation keys belong to the menus or to the vehicle, and turns the back
 * key into a pause while driving. Nothing is stored: the callbacks work out the answer from the
 * session each time they are called.
 */
#include "game/core/menu_keys.h"

#include "engine/core/engine.h"
#include "engine/ui/menu_focus.h"
#include "game/core/manager.h"
#include "game/core/play_screen.h"
#include "game/core/popup_screen.h"
#include "game/core/session.h"

namespace game {

namespace {

// An object already marked for destruction, or one switched off in the hierarchy, counts as absent
// even though its ref still resolves.
template <class T>
T* liveAndActive(const engine::Ref<T>& r) {
    T* s = r.get();
    return s && !s->destroyPending() && !s->gameObject().destroyPending() &&
                   s->gameObject().activeInHierarchy()
               ? s
               : nullptr;
}

// The game booted in this engine, or null.
const ManagerState* gameIn(engine::Engine& engine) {
    const Session* session = engine.findService<Session>();
    return session && session->state.manager.live ? &session->state.manager : nullptr;
}

bool driving(engine::Engine& engine) {
    const ManagerState* game = gameIn(engine);
    if (!game) return false;
    const bool playing = liveAndActive(game->carScreen) || liveAndActive(game->bikeScreen);
    return playing && engine.timeScale() != 0 && !liveAndActive(game->currentScreen);
}

}  // namespace

bool menusTakeKeys(engine::Engine& engine) {
    return !driving(engine);
}

void installMenuKeys(engine::Engine& engine) {
    auto& focus = engine.service<engine::MenuFocus>();
    focus.menusActive = [&engine] { return menusTakeKeys(engine); };
    focus.onBack = [&engine] {
        if (!driving(engine)) return;
        // No null test is needed, because driving() has just been true and that requires a booted
        // game.
        const ManagerState* game = gameIn(engine);
        if (auto* car = liveAndActive(game->carScreen))
            car->GamePaused();
        else if (auto* bike = liveAndActive(game->bikeScreen))
            bike->GamePaused();
    };
}

}  // namespace game
