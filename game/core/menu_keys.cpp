#include "game/core/menu_keys.h"

#include "engine/core/engine.h"
#include "engine/ui/menu_focus.h"
#include "game/core/manager.h"
#include "game/core/popup_screen.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/game_play_manager.h"

namespace game {

namespace {

template <class T>
T* liveAndActive(const engine::Ref<T>& r) {
    T* s = r.get();
    return s && !s->destroyPending() && !s->gameObject().destroyPending() &&
                   s->gameObject().activeInHierarchy()
               ? s
               : nullptr;
}

bool driving(engine::Engine& engine) {
    if (Manager::engineOrNull() != &engine) return false;
    const bool playing = liveAndActive(Manager::GamePlayManager) || liveAndActive(Manager::BikeGameManager);
    return playing && engine.timeScale() != 0 && !liveAndActive(Manager::currentScreen);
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
        if (auto* car = liveAndActive(Manager::GamePlayManager))
            car->GamePaused();
        else if (auto* bike = liveAndActive(Manager::BikeGameManager))
            bike->GamePaused();
    };
}

}  // namespace game
