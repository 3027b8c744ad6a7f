#include "game/core/focus_pause.h"

#include "engine/core/engine.h"
#include "game/core/manager.h"
#include "game/core/play_screen.h"
#include "game/core/popup_screen.h"
#include "game/core/session.h"

namespace game {

namespace {

template <class T>
bool liveAndActive(const engine::Ref<T>& screen) {
    T* s = screen.get();
    return s && !s->destroyPending() && !s->gameObject().destroyPending() &&
           s->gameObject().activeInHierarchy();
}

}  // namespace

void onApplicationFocusLost(engine::Engine& engine) {
    Session* session = engine.findService<Session>();
    if (!session || !session->state.manager.live) return;  // the game has not booted in this engine
    session->makeLive();
    const ManagerState& game = session->state.manager;
    const bool playing = liveAndActive(game.carScreen) || liveAndActive(game.bikeScreen);
    if (!playing || engine.timeScale() == 0) return;
    // A menu or result screen on top (the congratulations screen, the loading screen of a restart).
    if (liveAndActive(game.currentScreen)) return;
    Manager::PauseGame(true);
}

}  // namespace game
