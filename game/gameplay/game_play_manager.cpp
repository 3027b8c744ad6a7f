#include "game/gameplay/game_play_manager.h"

#include "engine/core/engine.h"
#include "game/core/manager.h"
#include "game/gameplay/play_screen_pause.h"
#include "game/services/analytics.h"
#include "game/services/mediation_manager.h"

namespace game {

engine::Ref<GamePlayManager> GamePlayManager::instance;

void GamePlayManager::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    engine::field(v, "Controller", Controller);
    engine::field(v, "ChinockController", ChinockController);
    engine::field(v, "pause", pause);
}

void GamePlayManager::start() {
    instance = engine::Ref<GamePlayManager>(this);
}

void GamePlayManager::OnShow() {
    PopupScreen::OnShow();
    Manager::OnGamePaused.add(*this, &GamePlayManager::OnGamePaused);
    ++subscriptions_;
}

void GamePlayManager::OnHide() {
    PopupScreen::OnHide();
    if (subscriptions_ > 0) --subscriptions_;
    Manager::OnGamePaused.remove(*this, &GamePlayManager::OnGamePaused);
    Manager::ChangeToSimpleCamera();
}

void GamePlayManager::onDestroy() {
    // Destroyed without OnHide (a vehicle exchange, or its own end): leave the event, keep the camera.
    leavePausedEvent();
}

void GamePlayManager::leavePausedEvent() {
    for (; subscriptions_ > 0; --subscriptions_)
        Manager::OnGamePaused.remove(*this, &GamePlayManager::OnGamePaused);
}

void GamePlayManager::OnGamePaused(bool isPaused) {
    if (!instance.alive() || !Manager::config || !Manager::config->gameGUI.pauseScreen) return;
    Manager::setUiOpacity(1);
    if (isPaused)
        pause = showPauseScreen(engine());
    else if (pause.alive())
        hidePauseScreen(engine(), pause);
}

void GamePlayManager::GamePaused() {
    Manager::PauseGame(true);
    if (Manager::config) Manager::PlaySound(Manager::config->audioOptions.ButtonClickSound);
    Analytics::progression(engine(), ProgressionStatus::Start, "PausedGame");
    if (Mediation_Manager* ads = Mediation_Manager::Ads.get()) ads->spawnCanvas();
}

}  // namespace game
