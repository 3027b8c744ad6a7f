#pragma once
#include "game/core/popup_screen.h"

namespace game {

// The in-level screen and controller for bike play.
class BikeGameManager : public PopupScreen {
public:
    static engine::Ref<BikeGameManager> instance;

    engine::Ref<PopupScreen> pause;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;
    void OnShow() override;
    void OnHide() override;
    void OnGamePaused(bool isPaused);
    void GamePaused();
    void ResumeGame();

private:
    int subscriptions_ = 0;
};

}  // namespace game
