#include "game/core/focus_pause.h"

#include "engine/core/engine.h"
#include "game/core/manager.h"
#include "game/core/popup_screen.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/game_play_manager.h"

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
    if (Manager::engineOrNull() != &engine) return;  // the game has not booted in this engine
    const bool playing = liveAndActive(Manager::GamePlayManager) || liveAndActive(Manager::BikeGameManager);
    if (!playing || engine.timeScale() == 0) return;
    // A menu or result screen on top (the congratulations screen, the loading screen of a restart).
    if (liveAndActive(Manager::currentScreen)) return;
    Manager::PauseGame(true);
}

}  // namespace game
