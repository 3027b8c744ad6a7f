/*
 * Ties a screen to Manager's paused event while it is shown, and counts the subscriptions so that
 * destruction can undo those still open.
 */
#include "game/gameplay/play_screen.h"

#include "game/core/manager.h"

namespace game {

void PlayScreen::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, Controller);
    CP_FIELD(v, ChinockController);
    CP_FIELD(v, pause);
}

void PlayScreen::OnShow() {
    PopupScreen::OnShow();
    Manager::OnGamePaused.add(*this, &PlayScreen::OnGamePaused);
    ++subscriptions_;
}

void PlayScreen::OnHide() {
    PopupScreen::OnHide();
    if (subscriptions_ > 0) --subscriptions_;
    Manager::OnGamePaused.remove(*this, &PlayScreen::OnGamePaused);
    Manager::ChangeToSimpleCamera();
}

void PlayScreen::onDestroy() {
    // Shown twice and hidden once leaves a count of 1, so one removal runs here and the event
    // keeps no handler of a destroyed screen.
    for (; subscriptions_ > 0; --subscriptions_)
        Manager::OnGamePaused.remove(*this, &PlayScreen::OnGamePaused);
}

}  // namespace game
