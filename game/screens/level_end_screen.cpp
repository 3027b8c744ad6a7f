/*
 * Reads the level just played from the key of the current mode and shows its number; the buttons
 * then go to the main menu or load again with that key unchanged, which keeps the same level.
 */
#include "game/screens/level_end_screen.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/graphics.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/screens/level_complete_handler.h"
#include "game/screens/screen_common.h"

namespace game {

void LevelEndScreen::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, LevelNo);
    CP_FIELD(v, Index);
    CP_FIELD(v, i);
}

void LevelEndScreen::start() {
    engine::PrefStore& prefs = engine().prefs();
    const int mode = prefs.getInt(keys::Mode, 0);
    if (mode == 0 || mode == 1) {
        Index = prefs.getInt(mode == 1 ? keys::LevelNumb : keys::LevelNumber, 0);
        // Added in 64 bits because Index comes from storage and may be the largest int, where a
        // plain int addition would overflow.
        i = static_cast<int>(static_cast<long long>(Index) + 1);
        setText(LevelNo, levelLabel(Index));
    }
}

void LevelEndScreen::GoToMainMenu() {
    Manager::StartMainMenu();
    playClick();
    Manager::PlayMusic();
}

void LevelEndScreen::ReStartLevel() {
    Manager::PreLoadAssets();
    playClick();
    Manager::PlayMusic();
}

}  // namespace game
