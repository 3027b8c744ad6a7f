/*
 * Turns a held action into one click per press by comparing its held state with that of the
 * previous update.
 */
#include "engine/ui/key_shortcut.h"

#include "engine/core/engine.h"
#include "engine/ui/controls.h"
#include "engine/ui/menu_focus.h"

namespace engine {

void KeyShortcut::checkContent(const ContentCheck& c) const {
    if (!KeyBindings::byId(action)) c.fail("action", "\"" + action + "\" names no bindable action");
}

void KeyShortcut::start() {
    action_ = KeyBindings::byId(action);
}

void KeyShortcut::update() {
    const bool held = action_ && engine().service<KeyBindings>().held(*action_);
    const bool pressed = held && !wasHeld_;
    // Stored before the early returns, so a press made while paused or behind a menu is used up
    // and does not click later if the key stays down.
    wasHeld_ = held;
    if (!pressed || engine().timeScale() == 0) return;
    // A menu or panel in front takes the keys itself.
    if (const auto* focus = engine().findService<MenuFocus>();
        focus && focus->menusActive && focus->menusActive())
        return;
    if (auto* button = gameObject().getComponent<Button>(); button && button->isInteractable())
        button->click();
}

}  // namespace engine
