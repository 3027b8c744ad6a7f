/*
 * Sets up the main menu with its coins, a copy of the stored vehicle and an opening shutter, and
 * sends each button on to Manager or a popup. start launches ShutterRoutine, which hands over to
 * OpenRoutine after its wait. The vehicle copy is held in Player and removed whenever the menu is
 * disabled or destroyed.
 */
#include "game/screens/main_menu_handler.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/graphics.h"
#include "game/core/coin_balance.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/services/analytics.h"

namespace game {

void MainMenuHandler::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, ExitPopup);
    CP_FIELD(v, RateUsPopup);
    CP_FIELD(v, Coins);
    CP_FIELD(v, point);
    CP_FIELD(v, Player);
    CP_FIELD(v, Vehicles);
    CP_FIELD(v, ID);
    CP_FIELD(v, Shutter);
    CP_FIELD(v, AnimateScript);
    CP_FIELD(v, Shutter_Animation);
    CP_FIELD(v, dailyrewardCanvas);
}

void MainMenuHandler::start() {
    engine::Engine& e = engine();
    // The vehicle stands in the additive garage scene, so that scene is requested before the
    // spawner pose is taken.
    Manager::LoadSceneAdditive();
    Analytics::progression(e, ProgressionStatus::Start, "MainMenuScene");
    startRoutine(ShutterRoutine());
    setText(Coins, std::to_string(coinBalance(e.prefs())));
    point = garageSpawnerPose();
    // Player is about to be overwritten, so a copy still held from an earlier start has to go
    // first or nothing could remove it later.
    removeDisplay();
    ID = e.prefs().getInt(keys::CarID, 0);
    // A stored slot the list does not cover shows no vehicle rather than reading past the list.
    if (const TemplateRef* t = entryAt(Vehicles, ID, "MainMenuHandler.Vehicles", e.log()); t && *t)
        Player = engine::Ref<engine::GameObject>(&spawnAt(e, **t, point));
}

// Starts the shutter's animator after one second; OpenRoutine waits 0.9 more, so the shutter
// object is switched off about 1.9 seconds after start.
engine::Routine MainMenuHandler::ShutterRoutine() {
    co_await engine::waitSeconds(1.0);
    if (engine::Animator* a = Shutter_Animation.get()) a->setEnabled(true);
    startRoutine(OpenRoutine());
}

engine::Routine MainMenuHandler::OpenRoutine() {
    co_await engine::waitSeconds(0.9);
    if (slide_in::SlideIn* s = AnimateScript.get()) s->setEnabled(true);
    if (engine::GameObject* s = Shutter.get()) s->setActive(false);
}

// The displayed vehicle goes with the menu. Only our own copy is removed: a level's vehicle
// also carries the tag "Player".
void MainMenuHandler::removeDisplay() {
    if (engine::GameObject* p = Player.get()) engine().destroy(*p);
    // The cleared reference makes a repeated call do nothing, which matters because onDisable and
    // onDestroy can both run for the same menu.
    Player.reset();
}

void MainMenuHandler::onDisable() {
    removeDisplay();
}
void MainMenuHandler::onDestroy() {
    removeDisplay();
}

void MainMenuHandler::GoToModeSelection() {
    // The garage scene was loaded for the menu's vehicle, so it is released before the mode
    // selection opens.
    Manager::UnLoadSceneAdditive();
    Manager::StartModeSelectionScreen();
    playClick();
    Analytics::progression(engine(), ProgressionStatus::Start, "ModeSelection");
}

void MainMenuHandler::GoToSettings() {
    Manager::StartSettings();
    playClick();
    Analytics::progression(engine(), ProgressionStatus::Start, "SettingPanelMainMenu");
}

void MainMenuHandler::GoToDailyReward() {
    Manager::StartDailyReward();
    playClick();
}

void MainMenuHandler::StartExit() {
    // The popup is an object the menu already holds; it is switched on while the menu stays open,
    // with no change of screen through Manager.
    if (engine::GameObject* p = ExitPopup.get()) p->setActive(true);
    playClick();
}

void MainMenuHandler::StartRateUs() {
    if (engine::GameObject* p = RateUsPopup.get()) p->setActive(true);
    playClick();
}

void MainMenuHandler::Quit() {
    engine().app().quit();
    playClick();
    Analytics::progression(engine(), ProgressionStatus::Complete, "ClosedGame");
}

void MainMenuHandler::OnRateUS() {
    Manager::OnRateUs();
    playClick();
    Analytics::progression(engine(), ProgressionStatus::Start, "OnRateUsClick");
}

void MainMenuHandler::OnPrivacy() {
    Manager::Privacy();
    playClick();
    Analytics::progression(engine(), ProgressionStatus::Start, "OnPrivacyClick");
}

}  // namespace game
