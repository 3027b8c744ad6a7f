/*
 * Runs the controls' reactions to input and keeps scroll views and their bars in step. Clicks and
 * pointer events run the template's bindings first, then the listeners added at run time.
 * Scrolling takes two steps in a layout pass: sync() moves the content to a requested position or
 * changed bar value, and measure() then reads back where it lies and records the bar values that
 * the next sync() compares against.
 */
#include "engine/ui/controls.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupStateOf(gameObject()).interactable;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return owner() ? owner()->getComponent<Graphic>() : nullptr;
}

void Button::click() {
    if (!isInteractable()) return;
    auto keep = sharedSelf();  // an operation may destroy this button's object
    invokeAll(engine(), onClick);
    clicked.raise();
}

void Toggle::setIsOn(bool on) {
    if (isOn == on) return;
    isOn = on;
    // A toggle with no object or engine keeps the new state but tells nobody.
    if (!owner() || !owner()->engine()) return;
    auto keep = sharedSelf();
    invokeAll(engine(), onValueChanged, OpArg(on));
    valueChanged.raise(on);
}

void Toggle::click() {
    if (isInteractable()) setIsOn(!isOn);
}

bool PointerArea::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupStateOf(gameObject()).interactable;
}

void PointerArea::pointerDown(const PointerData& d) {
    // Keeps this area alive until the listeners have run, as a binding may destroy its object.
    // isInteractable() is not consulted here; that is left to the caller.
    auto keep = sharedSelf();
    invokeAll(engine(), onDown);
    down.raise(d);
}

void PointerArea::pointerDrag(const PointerData& d) {
    auto keep = sharedSelf();
    invokeAll(engine(), onDrag);
    drag.raise(d);
}

void PointerArea::pointerUp(const PointerData& d) {
    auto keep = sharedSelf();
    invokeAll(engine(), onUp);
    up.raise(d);
}

// Scroll bars and views are laid out by the UI system while they are enabled.
void Scrollbar::onEnable() {
    engine().service<UiSystem>().add(*this);
}
void Scrollbar::onDisable() {
    if (auto* ui = engine().findService<UiSystem>()) ui->remove(*this);
}
void ScrollRect::onEnable() {
    engine().service<UiSystem>().add(*this);
}
void ScrollRect::onDisable() {
    if (auto* ui = engine().findService<UiSystem>()) ui->remove(*this);
}

void Scrollbar::setValue(float v) {
    // std::clamp would let NaN through, and NaN compares unequal even to itself, so the event
    // would be raised on each such call.
    if (!std::isfinite(v)) return;
    v = std::clamp(v, 0.f, 1.f);
    if (v == value) return;
    value = v;
    valueChanged.raise(v);
}

void Scrollbar::updateHandle() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    const float s = std::clamp(std::isfinite(size) ? size : 0.f, 0.f, 1.f);
    const float v = std::clamp(std::isfinite(value) ? value : 0.f, 0.f, 1.f);
    const bool reversed = direction == RightToLeft || direction == TopToBottom;
    // The handle travels only over the part of the track it leaves free: value 0.5 with size 0.2
    // spans 0.4 to 0.6, and value 0.25 reversed spans 0.6 to 0.8.
    const float start = (reversed ? 1.f - v : v) * (1.f - s);
    const int axis = vertical() ? 1 : 0;
    h->anchorMin[axis] = start;
    h->anchorMax[axis] = start + s;
}

GameObject* ScrollRect::viewportObject() const {
    if (RectTransform* v = viewport.get()) return v->owner();
    return owner();
}

namespace {

// World units per unit of the content's anchored position on `axis`, or 0 when unknown.
float parentScale(const RectTransform& content, int axis) {
    const float ls = content.gameObject().transform().localScale()[axis];
    if (ls == 0.f) return 0.f;
    // Dividing out the content's own scale leaves that of its ancestors, which converts a world
    // distance to anchored units.
    return content.worldScale()[axis] / ls;
}

}  // namespace

bool ScrollRect::moveContentTo(int axis, float normalized) {
    RectTransform* c = content.get();
    GameObject* vo = viewportObject();
    RectTransform* vp = vo ? vo->getComponent<RectTransform>() : nullptr;
    if (!c || !vp || !std::isfinite(normalized)) return false;
    const UiRect view = vp->worldRect(), box = c->worldRect();
    const float scrollable = box.size()[axis] - view.size()[axis];
    const float ps = parentScale(*c, axis);
    if (scrollable <= 0.f || ps == 0.f) return false;
    // With a view starting at 100 and 200 wide, and content 600 wide, 400 can scroll, so 0.25
    // wants the content's left edge at 100 - 0.25 * 400 = 0.
    const float want = view.min[axis] - std::clamp(normalized, 0.f, 1.f) * scrollable;
    const float delta = want - box.min[axis];
    if (delta == 0.f) return false;
    c->anchoredPosition[axis] += delta / ps;
    return true;
}

bool ScrollRect::sync() {
    bool moved = false;
    const bool axes[2] = {horizontal, vertical};
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    if (pending_) {
        // The call stands left of || so that the second axis is moved even when the first has
        // been. A set position wins over the bars and ignores the axis switches.
        for (int a = 0; a < 2; ++a) moved = moveContentTo(a, (*pending_)[a]) || moved;
        pending_.reset();
    } else {
        // lastBar_ is NaN until the first measure(), so a bar's initial value does not move the
        // content.
        for (int a = 0; a < 2; ++a)
            if (bars[a] && axes[a] && !std::isnan(lastBar_[a]) && bars[a]->value != lastBar_[a])
                moved = moveContentTo(a, bars[a]->value) || moved;
    }
    return moved;
}

void ScrollRect::measure() {
    RectTransform* c = content.get();
    GameObject* vo = viewportObject();
    RectTransform* vp = vo ? vo->getComponent<RectTransform>() : nullptr;
    if (!c || !vp) return;
    const UiRect view = vp->worldRect(), box = c->worldRect();
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    for (int a = 0; a < 2; ++a) {
        const float scrollable = box.size()[a] - view.size()[a];
        if (scrollable > 0.f) {
            measured_[a] = (view.min[a] - box.min[a]) / scrollable;
            if (bars[a]) {
                bars[a]->setValue(measured_[a]);
                bars[a]->size = std::clamp(view.size()[a] / box.size()[a], 0.f, 1.f);
            }
        } else {
            measured_[a] = 0.f;
            if (bars[a]) bars[a]->size = 1.f;
        }
        // Taken after setValue(), so that the bar's own update is not read as a move by code in
        // the next sync().
        if (bars[a]) lastBar_[a] = bars[a]->value;
    }
}

void ScrollRect::dragBy(Vec2 screenDelta) {
    RectTransform* c = content.get();
    GameObject* vo = viewportObject();
    RectTransform* vp = vo ? vo->getComponent<RectTransform>() : nullptr;
    if (!c || !vp) return;
    const Vec2 d(screenDelta.x, -screenDelta.y);  // screen y grows downwards
    const bool axes[2] = {horizontal, vertical};
    const UiRect view = vp->worldRect(), box = c->worldRect();
    for (int a = 0; a < 2; ++a) {
        const float scrollable = box.size()[a] - view.size()[a];
        const float ps = parentScale(*c, a);
        if (!axes[a] || scrollable <= 0.f || ps == 0.f) continue;
        // Clamping the position rather than the distance stops the content at its edge: with the
        // view's edge at 100, the content's at 0 and 400 to scroll, a drag of 150 to the right
        // gives n = 0 and a move of only 100.
        const float n = std::clamp((view.min[a] - (box.min[a] + d[a])) / scrollable, 0.f, 1.f);
        const float delta = (view.min[a] - n * scrollable) - box.min[a];
        c->anchoredPosition[a] += delta / ps;
    }
}

}  // namespace engine
