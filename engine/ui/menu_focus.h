#pragma once
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/input/gamepad.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class ScrollRect;

// Menus without a pointer: the arrow keys or the d-pad move a visible focus between the
// usable buttons and toggles of the topmost surface that takes hits, and Return or the
// controller's A presses the focused one. A control is usable when a tap at its centre would
// reach it, so an open panel's dimmer keeps the focus inside the panel; a control scrolled
// out of its view is reached too, and its view scrolls to it. One marked `pointerOnly` (an ad
// banner) is never usable, so its surface leaves the focus to the one below. Escape or B
// presses the topmost usable control marked `pressedByBack` (a panel's close button, a
// screen's back button), else calls `onBack`. The focus shows once a navigation key is used
// (on a control marked `keysAtOnce`, a prompt, that first key already acts) and hides when
// the pointer is; a focus whose control went away or was covered moves to the control it held
// before that one was covered, else to one marked `focusFirst`, else to the nearest.
class MenuFocus : public Service {
  public:
    explicit MenuFocus(Engine& e);

    // Runs after the UI has handled the frame's pointer events.
    void onInput() override;
    // Places the highlight over the focused control as this frame draws it.
    void onRender() override;

    // The focused control's rectangle on screen (pixels, top-left, y down) while it shows.
    std::optional<UiRect> highlight() const { return highlight_; }
    Selectable* focused() const { return focus_.get(); }

    // Whether the menus take the navigation keys now (the game says no while a level is
    // driven with those keys); none: always.
    std::function<bool()> menusActive;
    // Escape, the controller's B or Start with no control that answers it.
    std::function<void()> onBack;
    // A control waits for the next key or button (a binding being changed): the focus leaves
    // every key to it.
    bool capturing = false;

  private:
    struct Candidate {
        Selectable* control;
        UiRect rect;                   // screen space, unclipped
        ScrollRect* scroll = nullptr;  // the scroll view it lies in, if any
    };
    std::vector<Candidate> candidates();
    int rehome(const std::vector<Candidate>& all);
    static int firstMarked(const std::vector<Candidate>& all);
    void scrollIntoView(const Candidate& c);
    void setFocus(const Candidate& c);
    // The candidate nearest to `from` in direction `dir` (screen space), or -1.
    static int pick(const std::vector<Candidate>& all, const UiRect& from, Vec2 dir);

    Ref<Selectable> focus_;
    std::vector<Ref<Selectable>> covered_;  // focus held under panels opened since, oldest first
    UiRect lastRect_;
    bool visible_ = false;
    bool placed_ = false;  // the focus was put down by guess, not chosen or marked
    std::optional<UiRect> highlight_;
    std::array<bool, GamepadState::kButtons> padWas_{};
};

}  // namespace engine
