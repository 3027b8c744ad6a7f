/*
 * Ends the level through the play screen when a player-tagged collider enters the zone, then
 * destroys the object that entered; outside stored mode 1 and level index 3 it does nothing.
 */
#include "game/gameplay/level_complete_chinock.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/prefs/pref_store.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/game_play_manager.h"

namespace game {

void LevelCompleteChinock::onTriggerEnter(engine::Collider& other) {
    if (engine().prefs().getInt(keys::Mode, 0) != 1 || Manager::Index() != 3) return;
    if (other.compareTag("Player"))
        if (GamePlayManager* screen = GamePlayManager::instance().get()) screen->onLevelComplete();
    // Whatever entered goes, player or not.
    engine().destroy(other.gameObject());
}

}  // namespace game
