#pragma once
#include "engine/core/object.h"
#include "game/core/popup_screen.h"

namespace game {

// The in-level screen and controller for car, truck and helicopter play.
class GamePlayManager : public PopupScreen {
public:
    static engine::Ref<GamePlayManager> instance;

    engine::Ref<engine::GameObject> Controller;         // the vehicle controls
    engine::Ref<engine::GameObject> ChinockController;  // the helicopter controls
    engine::Ref<PopupScreen> pause;                     // the pause screen while paused

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;
    void OnShow() override;
    void OnHide() override;
    void OnGamePaused(bool isPaused);
    // Pause button.
    void GamePaused();

private:
    int subscriptions_ = 0;
};

}  // namespace game
