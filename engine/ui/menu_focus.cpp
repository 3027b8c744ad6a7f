#include "engine/ui/menu_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

ScrollRect* enclosingScroll(const GameObject& o) {
    for (GameObject* p = o.parent(); p; p = p->parent())
        if (auto* s = p->getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool within(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

constexpr std::size_t kCoveredDepth = 8;  // nested panels remembered

}  // namespace

// Input and the UI are made first, so this runs after they have handled the frame.
MenuFocus::MenuFocus(Engine& e) : Service(e) {
    e.service<Input>();
    e.service<UiSystem>();
}

std::vector<MenuFocus::Candidate> MenuFocus::candidates() {
    std::vector<Candidate> out;
    auto& ui = engine().service<UiSystem>();
    ui.updateLayout();  // the frame's clicks may have opened or closed something
    if (!ui.acceptsInput()) return out;
    const auto& surfaces = ui.surfaces();
    for (auto s = surfaces.rbegin(); s != surfaces.rend() && out.empty(); ++s) {
        if (!s->takesHits) continue;
        for (const auto& node : s->nodes) {
            if (!node.object || !node.interactable || !node.blocksRaycasts) continue;
            auto* control = node.object->getComponent<Selectable>();
            if (!control || !control->isInteractable() || control->pointerOnly) continue;
            if (!dynamic_cast<Button*>(control) && !dynamic_cast<Toggle*>(control)) continue;
            const UiRect visible = node.world.intersect(node.clip);
            ScrollRect* scroll = enclosingScroll(*node.object);
            if (!visible.empty()) {
                // Only what a tap would reach: a panel's dimmer hides what lies under it.
                const UiSystem::Hit hit = ui.raycast(ui.toScreen(visible.center()));
                if (UiSystem::pressHandlerOf(hit.object) != control) continue;
                out.push_back({control, ui.toScreen(node.world), scroll});
                continue;
            }
            // Scrolled out of its view: reachable while the view itself is.
            GameObject* view = scroll ? scroll->viewportObject() : nullptr;
            const UiSystem::Node* vn = view ? ui.nodeOf(*view) : nullptr;
            if (!vn) continue;
            const UiRect shown = vn->world.intersect(vn->clip);
            if (shown.empty()) continue;
            const UiSystem::Hit hit = ui.raycast(ui.toScreen(shown.center()));
            if (!within(hit.object, view)) continue;
            out.push_back({control, ui.toScreen(node.world), scroll});
        }
    }
    return out;
}

int MenuFocus::pick(const std::vector<Candidate>& all, const UiRect& from, Vec2 dir) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    const Vec2 c = from.center();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Vec2 d = all[i].rect.center() - c;
        const float along = d.x * dir.x + d.y * dir.y;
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

int MenuFocus::firstMarked(const std::vector<Candidate>& all) {
    for (std::size_t i = all.size(); i-- > 0;)
        if (all[i].control->focusFirst) return static_cast<int>(i);
    return -1;
}

int MenuFocus::rehome(const std::vector<Candidate>& all) {
    auto indexOf = [&all](const Selectable* s) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].control == s) return static_cast<int>(i);
        return -1;
    };
    // Still alive but no longer usable: a panel covered it. Come back to it when it closes.
    if (Selectable* old = focus_.get();
        old && old->isShown() && !old->destroyPending() && !old->gameObject().destroyPending()) {
        if (covered_.size() == kCoveredDepth) covered_.erase(covered_.begin());
        covered_.push_back(focus_);
    }
    std::erase_if(covered_, [](const Ref<Selectable>& r) { return !r; });
    // The latest one usable again (its panel closed); those still covered wait for theirs.
    for (std::size_t k = covered_.size(); k-- > 0;)
        if (const int i = indexOf(covered_[k].get()); i >= 0) {
            covered_.resize(k);
            placed_ = false;
            return i;
        }
    placed_ = false;
    if (const int i = firstMarked(all); i >= 0) return i;
    placed_ = true;                              // a guess until the screen marks where it wants the focus
    if (!focus_ && lastRect_.empty()) return 0;  // the first control in drawing order
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Vec2 d = all[i].rect.center() - lastRect_.center();
        if (const float dd = d.x * d.x + d.y * d.y; dd < bestD) {
            bestD = dd;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void MenuFocus::scrollIntoView(const Candidate& c) {
    auto& ui = engine().service<UiSystem>();
    RectTransform* content = c.scroll->content.get();
    GameObject* view = c.scroll->viewportObject();
    auto* vrt = view ? view->getComponent<RectTransform>() : nullptr;
    const UiSystem::Node* node = ui.nodeOf(c.control->gameObject());
    if (!content || !vrt || !node) return;
    const UiRect v = vrt->worldRect(), box = content->worldRect(), r = node->world;
    Vec2 pos = c.scroll->normalizedPosition();
    const bool axes[2] = {c.scroll->horizontal, c.scroll->vertical};
    bool moved = false;
    for (int a = 0; a < 2; ++a) {
        const float scrollable = box.size()[a] - v.size()[a];
        if (!axes[a] || scrollable <= 0.f) continue;
        if (r.min[a] >= v.min[a] - 0.5f && r.max[a] <= v.max[a] + 0.5f) continue;  // wholly shown
        // Centred rather than just brought to the edge, so a paged view settles on its page.
        const float shift = v.center()[a] - r.center()[a];
        pos[a] = std::clamp((v.min[a] - (box.min[a] + shift)) / scrollable, 0.f, 1.f);
        moved = true;
    }
    if (!moved) return;
    c.scroll->setNormalizedPosition(pos);
    ui.updateLayout();  // moved now, so the frame's behaviours see the view where it is
}

void MenuFocus::setFocus(const Candidate& c) {
    focus_ = Ref<Selectable>(c.control);
    lastRect_ = c.rect;
}

void MenuFocus::onInput() {
    auto& input = engine().service<Input>();
    const GamepadState& pad = input.gamepad();
    std::array<bool, GamepadState::kButtons> padPressed{};
    for (std::size_t i = 0; i < padWas_.size(); ++i) {
        const bool down = pad.connected && pad.buttons[i];
        padPressed[i] = down && !padWas_[i];
        padWas_[i] = down;
    }
    if (input.pointerPressed() || input.touchCount() > 0) visible_ = false;
    if (capturing) return;

    const bool menus = !menusActive || menusActive();
    if (!menus) {
        // A level is driven with these keys and buttons; only Escape and Start pause it.
        visible_ = false;
        if ((input.keyPressed("Escape") || input.keyPressed("Back") || padPressed[PadStart]) && onBack)
            onBack();
        return;
    }

    Vec2 dir{0.f};
    if (input.keyPressed("Up") || padPressed[PadUp]) dir = {0.f, -1.f};
    if (input.keyPressed("Down") || padPressed[PadDown]) dir = {0.f, 1.f};
    if (input.keyPressed("Left") || padPressed[PadLeft]) dir = {-1.f, 0.f};
    if (input.keyPressed("Right") || padPressed[PadRight]) dir = {1.f, 0.f};
    const bool press = input.keyPressed("Return") || padPressed[PadA];
    const bool back =
        input.keyPressed("Escape") || input.keyPressed("Back") || padPressed[PadB] || padPressed[PadStart];
    const bool navigating = dir != Vec2{0.f} || press;
    if (!navigating && !back && !visible_) return;  // nothing to follow: no layout spent

    const std::vector<Candidate> all = candidates();
    if (back) {
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->control->pressedByBack) {
                if (auto* b = dynamic_cast<Button*>(it->control)) b->click();
                return;
            }
        if (onBack) onBack();
        return;
    }
    if (all.empty()) return;  // keep the focus for when the controls come back

    int current = -1;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].control == focus_.get()) current = static_cast<int>(i);
    bool moved = current < 0;
    if (moved) {
        current = rehome(all);
    } else if (placed_ && !navigating) {
        // A screen marks its first control as it starts, a frame after it appears.
        if (const int i = firstMarked(all); i >= 0 && i != current) {
            current = i;
            moved = true;
            placed_ = false;
        }
    }
    if (navigating) placed_ = false;

    // The first key only shows where the focus is, and a key after the control under the focus
    // went away shows where it went instead; a prompt's control takes the key at once.
    const bool showsOnly = navigating && (!visible_ || moved);
    const bool acts = !showsOnly || all[static_cast<std::size_t>(current)].control->keysAtOnce;
    if (navigating) visible_ = true;
    if (!acts) {
        // shown where it stands
    } else if (dir != Vec2{0.f}) {
        if (const int next = pick(all, all[static_cast<std::size_t>(current)].rect, dir); next >= 0) {
            current = next;
            moved = true;
        }
    } else if (press) {
        Selectable* target = all[static_cast<std::size_t>(current)].control;
        setFocus(all[static_cast<std::size_t>(current)]);
        if (auto* b = dynamic_cast<Button*>(target))
            b->click();
        else if (auto* t = dynamic_cast<Toggle*>(target))
            t->click();
        return;
    }
    const Candidate& now = all[static_cast<std::size_t>(current)];
    setFocus(now);
    // Only when the focus arrives: a view the player pages away afterwards stays where it is.
    if ((moved || navigating) && now.scroll) scrollIntoView(now);
}

void MenuFocus::onRender() {
    highlight_.reset();
    Selectable* f = focus_.get();
    if (!visible_ || !f || !f->isInteractable()) return;
    const auto& ui = engine().service<UiSystem>();
    const UiSystem::Node* node = ui.nodeOf(f->gameObject());
    if (!node) return;
    const UiRect shown = node->world.intersect(node->clip);
    if (shown.empty()) return;
    highlight_ = ui.toScreen(shown);
}

}  // namespace engine
