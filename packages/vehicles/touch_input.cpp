/*
 * Works out which pointer, if any, holds an on-screen button. sample() gathers the held pointers,
 * picks the first that qualifies, stores the result in last_ and recolours the button. With
 * `capture` set, captured_ carries the chosen pointer from one call to the next, so sample() has
 * to run every frame to see the press begin.
 */
#include "packages/vehicles/touch_input.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_system.h"

namespace vehicles {

namespace {

struct Pointer {
    int id;
    engine::Vec2 position;
    bool wentDown;
};

// Every pointer held down this frame: the mouse first, then the fingers in the order they
// went down.
std::vector<Pointer> heldPointers(const engine::Input& in) {
    std::vector<Pointer> out;
    if (in.pointerHeld()) out.push_back({-1, in.pointerPosition(), in.pointerPressed()});
    for (const engine::Touch& t : in.touches())
        if (t.phase != engine::TouchPhase::Ended)
            out.push_back({t.id, t.position, t.phase == engine::TouchPhase::Began});
    return out;
}

}  // namespace

TouchInput::Press TouchInput::sample() {
    const bool wasHeld = last_.held;
    engine::Button* button = gameObject().getComponent<engine::Button>();
    if (!isActiveAndEnabled() || !button || !button->isInteractable()) {
        release();
        return last_;
    }
    const engine::Input& in = engine().service<engine::Input>();
    const engine::UiSystem& ui = engine().service<engine::UiSystem>();
    // The topmost hit may be a child such as a label, so the button that would handle the press is
    // compared instead.
    auto over = [&](engine::Vec2 p) {
        const engine::UiSystem::Hit hit = ui.raycast(p);
        return hit && engine::UiSystem::pressHandlerOf(hit.object) == button;
    };

    Press now;
    for (const Pointer& p : heldPointers(in)) {
        // A capturing control takes a new pointer only in the frame it goes down on it; one that
        // slides on is ignored.
        const bool take = capture
                              ? (captured_ == p.id || (captured_ == kNone && p.wentDown && over(p.position)))
                              : over(p.position);
        if (!take) continue;
        now.held = true;
        now.pointerId = p.id;
        now.position = p.position;
        break;
    }
    // Lifting the captured pointer frees the control for another press.
    captured_ = capture && now.held ? now.pointerId : kNone;
    // One pointer taking over from another without a gap continues the hold, so `began` stays
    // false.
    now.began = now.held && !wasHeld;
    last_ = now;
    showHeld(now.held);
    return last_;
}

void TouchInput::release() {
    last_ = {};
    captured_ = kNone;
    showHeld(false);
}

void TouchInput::showHeld(bool held) {
    engine::Button* button = owner() ? gameObject().getComponent<engine::Button>() : nullptr;
    engine::Graphic* g = button ? button->graphic() : nullptr;
    if (!g) return;
    // The idle colour is saved once, before the first repaint; saving it later could store
    // heldColor instead.
    if (!idleKnown_) {
        idle_ = g->color;
        idleKnown_ = true;
    }
    g->color = held ? heldColor : idle_;
}

}  // namespace vehicles
