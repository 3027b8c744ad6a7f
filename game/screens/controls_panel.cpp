/*
 * Shows the bindings and runs a small state machine for changing one. Rebind stores the chosen
 * slot in waiting_ and update polls the input until a binding is made or the wait is cancelled.
 * Both endings go through stopWaiting, which also hands input back to the menu focus.
 */
#include "game/screens/controls_panel.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "engine/ui/graphics.h"
#include "engine/ui/menu_focus.h"
#include "game/screens/screen_common.h"

namespace game {

namespace {
using Bindings = engine::KeyBindings;
// Labels and waiting_ share one flat index: 7 is action 2, slot 1.
constexpr int kSlots = 3;
constexpr std::string_view kAskKey = "PRESS A KEY";
constexpr std::string_view kAskButton = "PRESS A BUTTON";
}  // namespace

void ControlsPanel::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, actionLabels);
    CP_FIELD(v, slotLabels);
}

void ControlsPanel::onEnable() {
    showBindings();
}

void ControlsPanel::onDisable() {
    // Hiding the panel in mid-wait must release the menu focus too.
    stopWaiting();
}

void ControlsPanel::Open() {
    gameObject().setActive(true);
    playClick();
}

void ControlsPanel::showBindings() {
    const auto& keys = engine().service<Bindings>();
    for (int a = 0; a < Bindings::kActionCount; ++a) {
        const auto action = static_cast<Bindings::Action>(a);
        if (static_cast<std::size_t>(a) < actionLabels.size())
            setText(actionLabels[static_cast<std::size_t>(a)], Bindings::defaults(action).label);
        for (int s = 0; s < kSlots; ++s) {
            const auto i = static_cast<std::size_t>(a * kSlots + s);
            if (i >= slotLabels.size()) continue;
            const bool asking = waiting_ == static_cast<int>(i);
            setText(slotLabels[i], asking ? std::string(s == Bindings::Pad ? kAskButton : kAskKey)
                                          : keys.bound(action, static_cast<Bindings::Slot>(s)));
        }
    }
}

void ControlsPanel::Rebind(int index) {
    if (index < 0 || index >= Bindings::kActionCount * kSlots) return;
    waiting_ = index;
    since_ = engine().time().frameCount;
    const auto& pad = engine().service<engine::Input>().gamepad();
    // Buttons already held count as down, so each must be released before it can register as a
    // press.
    for (std::size_t b = 0; b < padWas_.size(); ++b) padWas_[b] = pad.connected && pad.buttons[b];
    engine().service<engine::MenuFocus>().capturing = true;
    playClick();
    showBindings();
}

void ControlsPanel::ResetToDefaults() {
    stopWaiting();
    engine().service<Bindings>().resetToDefaults();
    playClick();
    showBindings();
}

// The index is cleared before the redraw, or the label would go on asking for a key.
void ControlsPanel::stopWaiting() {
    if (waiting_ < 0) return;
    waiting_ = -1;
    if (auto* focus = engine().findService<engine::MenuFocus>()) focus->capturing = false;
    showBindings();
}

void ControlsPanel::update() {
    if (waiting_ < 0) return;
    const auto& in = engine().service<engine::Input>();
    auto& keys = engine().service<Bindings>();
    const auto action = static_cast<Bindings::Action>(waiting_ / kSlots);
    const auto slot = static_cast<Bindings::Slot>(waiting_ % kSlots);
    const bool fresh = engine().time().frameCount > since_;  // not the press that chose the slot
    bool cancel = false, done = false;
    const auto& pad = in.gamepad();
    for (std::size_t b = 0; b < padWas_.size(); ++b) {
        const bool down = pad.connected && pad.buttons[b];
        const bool pressed = down && !padWas_[b] && fresh;
        // Updated before the skip below, so the record stays right on frames whose presses are
        // ignored.
        padWas_[b] = down;
        if (!pressed || done) continue;
        // Start cancels for any slot. B cancels only for a key slot, since in the button slot it
        // is a valid choice.
        if (b == engine::PadStart || (slot != Bindings::Pad && b == engine::PadB))
            cancel = true;
        else if (slot == Bindings::Pad)
            done = keys.bind(action, slot, engine::padButtonName(static_cast<int>(b)));
    }
    if (fresh && in.keyPressed("Escape")) cancel = true;
    // Delete or Backspace clears the slot.
    if (fresh && !cancel && !done && (in.keyPressed("Delete") || in.keyPressed("Backspace")))
        done = keys.bind(action, slot, Bindings::kNone);
    // Escape has set cancel by now, so it is never bound here. When bind refuses a key the next
    // one is tried, and if none is taken the wait goes on.
    if (fresh && !cancel && !done && slot != Bindings::Pad)
        for (const std::string& k : in.keysPressed())
            if ((done = keys.bind(action, slot, k))) break;
    if (!cancel && !done) return;
    if (done) playClick();
    stopWaiting();
}

}  // namespace game
