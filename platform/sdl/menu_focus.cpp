/*
 * Gives keyboard and controller users a focus to steer through the current menu. Once per frame,
 * update() turns key and button presses into a direction or a press, collects the usable controls
 * afresh, finds the focused one among them and then moves or clicks. Between frames only the
 * focused control, its last screen rectangle, the visibility flag and the previous button states
 * survive.
 */
#include "platform/sdl/menu_focus.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace platform {

// Walks the surfaces from the last drawn to the first and stops at the first one that yields a
// control, so a dialog keeps the focus off the menu beneath it. Within a surface the order is that
// of its nodes.
std::vector<MenuFocus::Candidate> MenuFocus::candidates() {
    std::vector<Candidate> out;
    auto* ui = engine_.findService<engine::UiSystem>();
    if (!ui) return out;
    ui->updateLayout();  // between frames the last layout has been dropped
    const auto& surfaces = ui->surfaces();
    // The topmost surface that takes hits and holds at least one usable control.
    for (auto s = surfaces.rbegin(); s != surfaces.rend() && out.empty(); ++s) {
        if (!s->takesHits) continue;
        for (const auto& node : s->nodes) {
            if (!node.object || !node.interactable || !node.blocksRaycasts) continue;
            auto* control = node.object->getComponent<engine::Selectable>();
            if (!control || !control->isInteractable()) continue;
            const engine::UiRect visible = node.world.intersect(node.clip);
            if (visible.empty()) continue;  // scrolled out of its view
            out.push_back({control, ui->toScreen(visible)});
        }
    }
    return out;
}

// Reports a press only on the frame where the button goes down, by comparing it with the state
// from the previous call. A disconnected pad counts as released. The button number must be below
// 16, the size of padWas_.
bool MenuFocus::padPressed(int button) {
    const auto& pad = engine_.service<engine::Input>().gamepad();
    const auto i = static_cast<std::size_t>(button);
    const bool down = pad.connected && pad.buttons[i];
    const bool pressed = down && !padWas_[i];
    padWas_[i] = down;
    return pressed;
}

// Scores by distance along the direction plus twice the sideways offset. Going right, a control at
// offset (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 = 120, so the first wins. On a
// tie the earlier candidate stays.
int MenuFocus::pick(const std::vector<Candidate>& all, const engine::UiRect& from, engine::Vec2 dir) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    const engine::Vec2 c = from.center();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const engine::Vec2 d = all[i].rect.center() - c;
        const float along = d.x * dir.x + d.y * dir.y;
        // This also rules out the control the focus is on, whose offset is zero.
        if (along <= 1.f) continue;  // not in that direction
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Straight ahead wins over nearer but off to the side.
        const float score = along + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void MenuFocus::update() {
    auto& input = engine_.service<engine::Input>();
    if (input.pointerPressed() || input.touchCount() > 0) visible_ = false;

    engine::Vec2 dir{0.f};
    if (input.keyPressed("Up") || padPressed(PadUp)) dir = {0.f, -1.f};
    if (input.keyPressed("Down") || padPressed(PadDown)) dir = {0.f, 1.f};
    if (input.keyPressed("Left") || padPressed(PadLeft)) dir = {-1.f, 0.f};
    if (input.keyPressed("Right") || padPressed(PadRight)) dir = {1.f, 0.f};
    const bool press = input.keyPressed("Return") || padPressed(PadA);

    // The buttons are read before this point, so their states are kept up to date even while no
    // menu is open.
    const std::vector<Candidate> all = candidates();
    if (all.empty()) {
        focus_.reset();
        return;
    }
    int current = -1;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].control == focus_.get()) current = static_cast<int>(i);
    if (current < 0 && focus_) {
        // The focused control is gone (a new screen): take the one nearest to where it was.
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Squared distances rank the same as real ones, so no root is needed.
            const engine::Vec2 d = all[i].rect.center() - lastRect_.center();
            if (const float dd = d.x * d.x + d.y * d.y; dd < best) {
                best = dd;
                current = static_cast<int>(i);
            }
        }
    }
    if (current < 0) current = 0;  // the first control in drawing order

    const bool navigating = dir != engine::Vec2{0.f} || press;
    if (navigating && !visible_) {
        // The first key only shows where the focus is.
        visible_ = true;
    } else if (dir != engine::Vec2{0.f}) {
        if (const int next = pick(all, all[static_cast<std::size_t>(current)].rect, dir); next >= 0) current = next;
    } else if (press) {
        // Focus and rectangle are stored before the click, and the candidate list is not touched
        // after it, so nothing here relies on the controls the click may have changed.
        focus_ = engine::Ref<engine::Selectable>(all[static_cast<std::size_t>(current)].control);
        lastRect_ = all[static_cast<std::size_t>(current)].rect;
        if (auto* b = dynamic_cast<engine::Button*>(focus_.get()))
            b->click();
        else if (auto* t = dynamic_cast<engine::Toggle*>(focus_.get()))
            t->click();
        return;
    }
    // Stored even while the focus is hidden, so that the first navigation key has a place to show.
    focus_ = engine::Ref<engine::Selectable>(all[static_cast<std::size_t>(current)].control);
    lastRect_ = all[static_cast<std::size_t>(current)].rect;
}

std::optional<engine::UiRect> MenuFocus::highlight() const {
    if (!visible_ || !focus_) return std::nullopt;
    return lastRect_;
}

}  // namespace platform
