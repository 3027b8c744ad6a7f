/*
 * Fills the level-complete screen from the preferences and moves on to the next level. start shows
 * coins and time itself and leaves the level number to LevelEndScreen::start. GoToNextLevel
 * advances the stored level index of the current mode before it asks Manager to load.
 */
#include "game/screens/level_complete_handler.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/graphics.h"
#include "game/core/coin_balance.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/screens/screen_common.h"
#include "game/services/analytics.h"

namespace game {

// 8 gives 9, while 9 and anything above give 0, so the addition cannot overflow.
int nextLevelIndex(int index) {
    return index >= 9 ? 0 : index + 1;
}

std::string levelTimeText(int minutes, int seconds) {
    return std::to_string(minutes) + " : " + std::to_string(seconds);
}

// In 64 bits: a stored index at the top of the int range must not overflow.
std::string levelLabel(int index) {
    return "LEVEL " + std::to_string(static_cast<long long>(index) + 1);
}

// Calls PopupScreen::reflect directly and lists the three inherited level fields itself; going
// through LevelEndScreen::reflect as well would visit them twice.
void LevelCompleteHandler::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, CoinsText);
    CP_FIELD(v, TimeText);
    CP_FIELD(v, LevelNo);
    CP_FIELD(v, Index);
    CP_FIELD(v, i);
}

void LevelCompleteHandler::start() {
    engine::Engine& e = engine();
    engine::PrefStore& prefs = e.prefs();
    Analytics::progression(e, ProgressionStatus::Start, "LevelCompletePanel");
    setText(CoinsText, std::to_string(coinBalance(prefs)));
    setText(TimeText, levelTimeText(prefs.getInt(keys::Min, 0), prefs.getInt(keys::Sec, 0)));
    LevelEndScreen::start();
    if (Manager::config()) Manager::PlaySound(Manager::config()->audioOptions.LevelCompleteSound);
}

void LevelCompleteHandler::GoToNextLevel() {
    engine::PrefStore& prefs = engine().prefs();
    const int mode = prefs.getInt(keys::Mode, 0);
    const int ground = prefs.getInt(keys::LevelNumber, 0);
    const int chinook = prefs.getInt(keys::LevelNumb, 0);
    // The level after the one just played, not the highest open one.
    if (mode == 1) prefs.setInt(keys::LevelNumb, nextLevelIndex(chinook));
    // Each mode has its own key, so finishing a level in one mode leaves the other's place alone;
    // a mode other than 0 or 1 changes neither.
    if (mode == 0) prefs.setInt(keys::LevelNumber, nextLevelIndex(ground));
    Manager::PreLoadAssets();
    playClick();
    Manager::PlayMusic();
}

}  // namespace game
