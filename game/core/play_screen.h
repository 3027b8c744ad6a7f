#pragma once
#include "engine/core/object.h"
#include "game/core/popup_screen.h"

namespace game {

// What the two in-level screens share: they follow Manager's paused event from OnShow to
// OnHide, and leave it (without touching the camera) when they go without OnHide.
class PlayScreen : public PopupScreen {
  public:
    engine::Ref<engine::GameObject> Controller;         // the driving or riding controls
    engine::Ref<engine::GameObject> ChinockController;  // the helicopter controls
    engine::Ref<PopupScreen> pause;                     // the pause screen while paused

    void reflect(engine::FieldVisitor& v) override;
    void OnShow() override;
    void OnHide() override;
    void onDestroy() override;
    // Subscribed to Manager::OnGamePaused() while shown.
    virtual void OnGamePaused(bool isPaused) = 0;
    // The back key or the pause button while driving.
    virtual void GamePaused() = 0;
    // A level completes once; from then on the HUD takes no input.
    bool levelCompleted() const { return levelCompleted_; }

  protected:
    // Marks the level complete and leaves the HUD drawn but inert, so the screens that follow
    // (below it) take the taps. False when it was complete already: nothing more may run.
    bool completeOnce();

  private:
    int subscriptions_ = 0;  // how often OnShow subscribed and nothing took it back
    bool levelCompleted_ = false;
};

}  // namespace game
