#pragma once
#include "engine/core/object.h"
#include "game/core/popup_screen.h"

namespace game {

// The in-level screen and controller for car, truck and helicopter play. So far it carries the
// pause path; the rest of the level flow is added with the missions.
class GamePlayManager : public PopupScreen {
  public:
    // The live screen, set when it starts.
    static engine::Ref<GamePlayManager> instance;

    engine::Ref<engine::GameObject> Controller;         // the driving controls
    engine::Ref<engine::GameObject> ChinockController;  // the helicopter controls
    engine::Ref<PopupScreen> pause;                     // the pause screen while paused

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;
    void OnShow() override;
    void OnHide() override;
    // Subscribed to Manager::OnGamePaused while shown.
    void OnGamePaused(bool isPaused);
    // Pause button.
    void GamePaused();

  private:
    void leavePausedEvent();
    int subscriptions_ = 0;  // how often OnShow subscribed and nothing took it back
};

}  // namespace game
