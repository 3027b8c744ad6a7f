/*
 * Ties a play screen's time on view to Manager's paused event and lets its level complete only
 * once. OnShow and OnHide count subscriptions, and onDestroy clears whatever is left.
 */
#include "game/core/play_screen.h"

#include "engine/ui/canvas.h"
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
    Manager::OnGamePaused().add(*this, &PlayScreen::OnGamePaused);
    ++subscriptions_;
}

void PlayScreen::OnHide() {
    PopupScreen::OnHide();
    if (subscriptions_ > 0) --subscriptions_;
    Manager::OnGamePaused().remove(*this, &PlayScreen::OnGamePaused);
    Manager::ChangeToSimpleCamera();
}

bool PlayScreen::completeOnce() {
    if (levelCompleted_) return false;
    levelCompleted_ = true;
    engine::GameObject& root = gameObject();
    // A group already on the root is reused, so its other settings, such as alpha, are kept.
    auto* group = root.getComponent<engine::CanvasGroup>();
    if (!group) group = &root.addComponent<engine::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    return true;
}

void PlayScreen::onDestroy() {
    // Two OnShow calls and one OnHide leave a count of 1, which this loop removes.
    for (; subscriptions_ > 0; --subscriptions_)
        Manager::OnGamePaused().remove(*this, &PlayScreen::OnGamePaused);
}

}  // namespace game
