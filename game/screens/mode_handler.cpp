/*
 * Shows the coin balance on the mode selection and passes the chosen mode to the level selection,
 * or returns to the main menu.
 */
#include "game/screens/mode_handler.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/core/coin_balance.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/screens/screen_common.h"
#include "game/services/mediation_manager.h"

namespace game {

void ModeHandler::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, Coins);
    CP_FIELD(v, LockImage);
    CP_FIELD(v, heliModeBtnInter);
}

void ModeHandler::start() {
    setText(Coins, std::to_string(coinBalance(engine().prefs())));
}

void ModeHandler::GoToMainMenu() {
    Manager::StartMainMenu();
    playClick();
}

void ModeHandler::GoToLevelSelection(int modeNo) {
    Manager::StartLevelSelection(modeNo);
    playClick();
    // The ads manager may be absent; the level selection has been requested by then, so the choice
    // of mode works without it.
    if (Mediation_Manager* ads = Mediation_Manager::Ads().get()) ads->spawnCanvas();
}

}  // namespace game
