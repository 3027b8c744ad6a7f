/*
 * Turns the stored mode and level number into one answer, giving 0 for an empty store.
 */
#include "game/core/ground_rules.h"

#include "engine/prefs/pref_store.h"
#include "game/core/progress_keys.h"

namespace game {

int groundRulesLevel(const engine::PrefStore& prefs) {
    if (prefs.getInt(keys::Mode, 0) != 0) return -1;
    return prefs.getInt(keys::LevelNumber, 0);
}

}  // namespace game
