/*
 * Draws the level list of the stored mode and takes the player from a level button to the garage.
 * start looks up the mode's keys through modeKeys, opens the buttons up to the unlock index and
 * preselects that level. Both button handlers end in levelButton, which stores the chosen index
 * under the same level key. SnapTo scrolls the content panels to a given element.
 */
#include "game/screens/level_selection_handler.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/coin_balance.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/screens/screen_common.h"
#include "game/services/analytics.h"
#include "game/services/mediation_manager.h"
#include "game/services/player_leveler.h"

namespace game {

// The returned pointer refers to a static table entry, so callers may keep it and must not free
// it.
const ModeKeys* modeKeys(int mode) {
    static const ModeKeys ground{keys::LevelUnlock, keys::LevelNumber, 10};
    static const ModeKeys chinook{keys::LevelUnloc, keys::LevelNumb, 9};
    return mode == 0 ? &ground : mode == 1 ? &chinook : nullptr;
}

void LevelSelectionHandler::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, Level_testing);
    CP_FIELD(v, Levels);
    CP_FIELD(v, LevelNumber);
    CP_FIELD(v, Cleared);
    CP_FIELD(v, Clear);
    CP_FIELD(v, Star);
    CP_FIELD(v, Coins);
    CP_FIELD(v, scrollRect);
    CP_FIELD(v, contentPanel);
}

void LevelSelectionHandler::start() {
    engine::Engine& e = engine();
    engine::PrefStore& prefs = e.prefs();
    Analytics::progression(e, ProgressionStatus::Start, "LevelSelectionPanel");
    // Raises the ground mode's unlock index to 9, the last of the ten buttons, before it is read
    // below; the Chinook keys are untouched.
    if (Level_testing) {
        prefs.setInt(keys::LevelUnlock, 9);
        prefs.setInt(keys::LevelNumber, 9);
    }
    setText(Coins, std::to_string(coinBalance(prefs)));
    const ModeKeys* k = modeKeys(prefs.getInt(keys::Mode, 0));
    if (!k) return;
    const int u = prefs.getInt(k->unlockKey, 0);
    // With u at 3, buttons 0 to 2 are open with the Clear sprite, 3 is open with Cleared and the
    // focus, and 4 to 9 are locked with their numbers hidden. A missing unlock key gives 0, which
    // opens the first button alone.
    for (int b = 0; b < kLevels; ++b) {
        const auto* button = entryAt(Levels, b, "LevelSelectionHandler.Levels", e.log());
        const auto* label = entryAt(LevelNumber, b, "LevelSelectionHandler.LevelNumber", e.log());
        if (!button || !label) return;  // the rest stays as the template made it
        engine::Button* btn = button->get();
        engine::Text* txt = label->get();
        if (b > u) {
            if (btn) btn->interactable = false;
            if (txt) txt->gameObject().setActive(false);
            continue;
        }
        if (btn) btn->interactable = true;
        if (btn) btn->focusFirst = b == u;  // the keyboard focus starts on the next mission
        if (txt) txt->gameObject().setActive(true);
        // The cast yields null when the button's graphic is not an Image, and the sprite is then
        // left alone.
        if (auto* img = btn ? dynamic_cast<engine::Image*>(btn->graphic()) : nullptr)
            img->sprite = b == u ? Cleared : Clear;
    }
    // The highest open level becomes the level to play until a button stores another.
    prefs.setInt(k->levelKey, u);
    e.log().info(std::string(k->levelKey) + ":" + std::to_string(prefs.getInt(k->levelKey, 0)));
    e.log().info(std::string(k->unlockKey) + ":" + std::to_string(prefs.getInt(k->unlockKey, 0)));
}

// mode must be 0 or 1, since k is used without a null check; both callers pass a constant. An
// index above largestStored leaves the stored level as it was, yet the garage still opens.
void LevelSelectionHandler::levelButton(int mode, int index) {
    const ModeKeys* k = modeKeys(mode);
    Manager::LoadSceneAdditive();
    if (index <= k->largestStored) engine().prefs().setInt(k->levelKey, index);
    Manager::StartGarageScreen();
    playClick();
    if (PlayerLeveler* rank = PlayerLeveler::Instace().get()) rank->startinitial(index);
    if (Mediation_Manager* ads = Mediation_Manager::Ads().get()) ads->spawnCanvas();
}

void LevelSelectionHandler::LevelControler(int Level_index) {
    levelButton(0, Level_index);
}
void LevelSelectionHandler::ChinockModeController(int Level_index) {
    levelButton(1, Level_index);
}

void LevelSelectionHandler::GoToModeSelection() {
    Manager::StartModeSelectionScreen();
    playClick();
}

void LevelSelectionHandler::SnapTo(const std::string& target) {
    engine::GameObject* o = gameObject().findChild(target);
    // The panels are searched only if the screen itself has no match, and the first panel that has
    // one wins.
    for (const auto& c : contentPanel) {
        if (o) break;
        if (engine::RectTransform* rt = c.get()) o = rt->gameObject().findChild(target);
    }
    engine::RectTransform* rt = o ? o->getComponent<engine::RectTransform>() : nullptr;
    if (!rt) {
        engine().log().error("SnapTo: no element \"" + target + "\" on the level selection");
        return;
    }
    SnapTo(*rt);
}

void LevelSelectionHandler::SnapTo(engine::RectTransform& target) {
    // The positions read below depend on the layout, so pending changes have to be applied first.
    engine().service<engine::UiSystem>().updateLayout();
    for (const auto& s : scrollRect) {
        engine::ScrollRect* view = s.get();
        auto* viewRect = view ? view->gameObject().getComponent<engine::RectTransform>() : nullptr;
        if (!viewRect) continue;
        for (const auto& c : contentPanel) {
            engine::RectTransform* panel = c.get();
            if (!panel) continue;
            const engine::Vec2 a = viewRect->inverseTransformPoint(panel->worldPosition());
            const engine::Vec2 b = viewRect->inverseTransformPoint(target.worldPosition());
            // Both points are in the view's local space. With the panel at height 100 and the
            // target at -300 the result is 400: the panel rises by 300, which carries the target
            // to 0.
            panel->anchoredPosition = a - b;
        }
    }
}

}  // namespace game
