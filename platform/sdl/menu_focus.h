#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"

namespace engine {
class Engine;
}

namespace platform {

// Game controller buttons as the platform numbers them (SDL's game controller layout).
enum PadButton { PadA = 0, PadB = 1, PadStart = 6, PadUp = 11, PadDown = 12, PadLeft = 13, PadRight = 14 };

// Menus without a pointer: the arrow keys or the d-pad move a visible focus between the
// interactable buttons and toggles of the topmost surface that takes hits, and Return or the
// controller's A presses the focused one. The focus shows once a navigation key is used and
// hides when the pointer is; a focus whose control went away moves to the nearest one left.
class MenuFocus {
public:
    explicit MenuFocus(engine::Engine& engine) : engine_(engine) {}

    // Run after every frame: reads that frame's keys and controller buttons.
    void update();
    // The focused control's rectangle on screen (pixels, top-left, y down) while it shows.
    std::optional<engine::UiRect> highlight() const;
    engine::Selectable* focused() const { return focus_.get(); }

private:
    struct Candidate {
        engine::Selectable* control;
        engine::UiRect rect;  // screen space
    };
    std::vector<Candidate> candidates();
    bool padPressed(int button);
    // The candidate nearest to the focus in direction `dir` (screen space), or -1.
    static int pick(const std::vector<Candidate>& all, const engine::UiRect& from, engine::Vec2 dir);

    engine::Engine& engine_;
    engine::Ref<engine::Selectable> focus_;
    engine::UiRect lastRect_;
    bool visible_ = false;
    std::array<bool, 16> padWas_{};
};

}  // namespace platform
