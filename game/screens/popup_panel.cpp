/*
 * Hides the panel without destroying it, so it can be activated again.
 */
#include "game/screens/popup_panel.h"

#include "engine/core/object.h"
#include "game/screens/screen_common.h"

namespace game {

void PopupPanel::ClosePanel() {
    gameObject().setActive(false);
    playClick();
}

}  // namespace game
