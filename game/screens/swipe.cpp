/*
 * Drives paged scroll views by mapping pages to evenly spaced scroll bar values and easing the bar
 * toward the page whose window holds scroll_pos. settle does the shared work each frame: it
 * recomputes the positions, takes over the bar's value while the pointer is held, and glides
 * otherwise. Arrows and keys do not move the bar themselves; they change scroll_pos and leave the
 * movement to settle. The page found this way also decides which page and dot grow and which
 * shrink.
 */
#include "game/screens/swipe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/screens/screen_common.h"

namespace game {

// Five pages give d = 0.25 and positions 0, 0.25, 0.5, 0.75 and 1. With no pages d is -1 and the
// list is empty.
std::vector<float> pagePositions(int n, float& d) {
    d = 1.f / static_cast<float>(n - 1);
    std::vector<float> pos(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) pos[static_cast<std::size_t>(i)] = d * static_cast<float>(i);
    return pos;
}

// With d = 0.25 a scroll value of 0.3 lies between 0.125 and 0.375 and so selects page 1. Exactly
// 0.375 belongs to neither neighbour, and the result is empty.
std::vector<int> pagesAround(const std::vector<float>& pos, float d, float scrollPos) {
    const float h = d / 2.f;
    std::vector<int> out;
    for (std::size_t i = 0; i < pos.size(); ++i)
        if (scrollPos < pos[i] + h && scrollPos > pos[i] - h) out.push_back(static_cast<int>(i));
    return out;
}

// Each call closes a tenth of the remaining gap, so 0.8 heading for 1 becomes 0.82, then 0.838,
// and never overshoots.
void scaleToward(engine::GameObject& o, float v) {
    engine::Vec3 s = o.transform().localScale();
    s.x += (v - s.x) * 0.1f;
    s.y += (v - s.y) * 0.1f;
    s.z = 0;
    o.transform().setLocalScale(s);
}

namespace {

bool pointerHeld(engine::Engine& e) {
    return e.service<engine::Input>().anyPointerHeld();
}

// Clamping t keeps a long frame, where deltaTime exceeds 1, from carrying the value past its
// target.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}

// What both scrollers do each frame: rebuild the page positions, follow the pointer while it is
// held, else glide to the page in whose window the scroller settles. Returns d, the page spacing.
// A bar moved by someone else since the last frame (the keyboard focus scrolling to a level)
// counts as where the player let go.
float settle(engine::Engine& e, engine::GameObject& pages, engine::Scrollbar* bar, float& scrollPos,
             std::vector<float>& pos, float& lastBar) {
    float d = 0;
    pos = pagePositions(static_cast<int>(pages.children().size()), d);
    if (!bar) return d;
    // A negative lastBar means no frame has run yet, so the bar's initial value is not mistaken
    // for an outside move. The small tolerance ignores tiny differences.
    if (pointerHeld(e) || (lastBar >= 0.f && std::abs(bar->value - lastBar) > 1e-3f)) {
        scrollPos = bar->value;
    }
    if (!pointerHeld(e)) {
        // The page is chosen from scrollPos, which stays put while the bar glides, so the target
        // does not drift. A bar at 0.3 heading for 0.25 moves to 0.295 in this frame.
        for (int i : pagesAround(pos, d, scrollPos))
            bar->setValue(lerp(bar->value, pos[static_cast<std::size_t>(i)], 0.1f));
    }
    // Recorded after the glide, so that this function's own movement does not look like an outside
    // move in the next frame.
    lastBar = bar->value;
    return d;
}

}  // namespace

void swipe::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, colors);
    CP_FIELD(v, scrollbar);
    CP_FIELD(v, imageContent);
    CP_FIELD(v, scroll_pos);
    CP_FIELD(v, pos);
    CP_FIELD(v, runIt);
    CP_FIELD(v, time);
    CP_FIELD(v, takeTheBtn);
    CP_FIELD(v, btnNumber);
    CP_FIELD(v, previousPage);
    CP_FIELD(v, nextPage);
    CP_FIELD(v, hint);
    CP_FIELD(v, pageHints);
}

// Positions are computed afresh from the children instead of read from pos, which is as old as the
// last update. Page 0 is the answer when no window holds scroll_pos.
int swipe::currentPage() const {
    float d = 0;
    const std::vector<float> at = pagePositions(static_cast<int>(gameObject().children().size()), d);
    const std::vector<int> around = pagesAround(at, d, scroll_pos);
    return around.empty() ? 0 : around.front();
}

void swipe::showPage(int page) {
    const int n = static_cast<int>(gameObject().children().size());
    // A single page has no finite spacing, so there is nothing to scroll to.
    if (n < 2) return;
    float d = 0;
    const std::vector<float> at = pagePositions(n, d);
    // Clamping makes a step before the first page or past the last stay where it is. Since
    // currentPage reads scroll_pos, two quick steps advance two pages even while the bar is still
    // gliding.
    scroll_pos = at[static_cast<std::size_t>(std::clamp(page, 0, n - 1))];
    runIt = false;  // a page chosen by arrow or key wins over a page button's glide
}

void swipe::PreviousPage() {
    showPage(currentPage() - 1);
    playClick();
}

void swipe::NextPage() {
    showPage(currentPage() + 1);
    playClick();
}

void swipe::pageKeys() {
    const auto& in = engine().service<engine::Input>();
    const auto& pad = in.gamepad();
    // The pad reports whether a shoulder button is down, so the previous frame's state is needed
    // to turn one page per press instead of one per frame. A disconnected pad counts as released.
    const bool lb = pad.connected && pad.buttons[engine::PadLB],
               rb = pad.connected && pad.buttons[engine::PadRB];
    const bool back = in.keyPressed("PageUp") || (lb && !shoulderWas_[0]);
    const bool ahead = in.keyPressed("PageDown") || (rb && !shoulderWas_[1]);
    shoulderWas_[0] = lb;
    shoulderWas_[1] = rb;
    if (back) showPage(currentPage() - 1);
    if (ahead) showPage(currentPage() + 1);
}

// With no pages last is -1, and with one page it is 0; the current page is 0 in both cases, so
// both arrows are hidden.
void swipe::updatePageParts() {
    const int page = currentPage();
    const int last = static_cast<int>(gameObject().children().size()) - 1;
    if (engine::GameObject* p = previousPage.get()) p->setActive(page > 0);
    if (engine::GameObject* n = nextPage.get()) n->setActive(page < last);
    // A page without an entry in pageHints leaves the previous hint text standing.
    if (engine::Text* t = hint.get(); t && static_cast<std::size_t>(page) < pageHints.size())
        t->text = pageHints[static_cast<std::size_t>(page)];
}

engine::Scrollbar* swipe::bar() const {
    engine::GameObject* o = scrollbar.get();
    return o ? o->getComponent<engine::Scrollbar>() : nullptr;
}

// Every page button reports itself when clicked.
void swipe::start() {
    // Buttons are subscribed once here, so a page added after start gets no click handler from
    // this loop.
    for (engine::GameObject* page : gameObject().children())
        if (auto* b = page->getComponent<engine::Button>())
            b->clicked.add(*this, [this, ref = engine::Ref<engine::Button>(b)] {
                if (engine::Button* btn = ref.get()) WhichBtnClicked(*btn);
            });
}

void swipe::update() {
    engine::Engine& e = engine();
    engine::Scrollbar* sb = bar();
    float d = 0;
    pos = pagePositions(static_cast<int>(gameObject().children().size()), d);
    if (runIt) {
        GecisiDuzenle(d, pos, takeTheBtn.get());
        time += static_cast<float>(e.time().deltaTime);
        if (time > 1.f) {
            runIt = false;
            time = 0;
        }
    }
    settle(e, gameObject(), sb, scroll_pos, pos, lastBar_);
    // Keys come before the page parts so that the arrows and hint already match a page chosen in
    // this frame.
    pageKeys();
    updatePageParts();

    const auto& pages = gameObject().children();
    // Stands in for the dots when there is no imageContent; its zero size makes the bounds checks
    // below skip them.
    const std::vector<engine::GameObject*> empty;
    const auto& dots = imageContent ? imageContent->children() : empty;
    auto dotColour = [&](std::size_t k, std::size_t c) {
        if (k < dots.size() && c < colors.size())
            if (auto* img = dots[k]->getComponent<engine::Graphic>()) img->color = colors[c];
    };
    // When no window holds scroll_pos, scales and colours stay as they are for this frame.
    for (int i : pagesAround(pos, d, scroll_pos)) {
        const auto si = static_cast<std::size_t>(i);
        e.log().warning("Current Selected Level" + std::to_string(i));
        if (si < pages.size()) scaleToward(*pages[si], 1.f);
        if (si < dots.size()) scaleToward(*dots[si], 1.2f);
        dotColour(si, 1);
        for (std::size_t j = 0; j < pos.size(); ++j) {
            if (j == si) continue;
            dotColour(j, 0);
            if (j < dots.size()) scaleToward(*dots[j], 0.8f);
            if (j < pages.size()) scaleToward(*pages[j], 0.8f);
        }
    }
}

// Moves the bar toward the clicked page by a share equal to deltaTime. A negative btnNumber turns
// into a huge index and fails the bounds check.
void swipe::GecisiDuzenle(float distance, const std::vector<float>& positions, engine::Button* btn) {
    engine::Scrollbar* sb = bar();
    const auto k = static_cast<std::size_t>(btnNumber);
    if (sb && k < positions.size())
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (scroll_pos < positions[i] + distance / 2 && scroll_pos > positions[i] - distance / 2)
                sb->setValue(lerp(sb->value, positions[k], static_cast<float>(engine().time().deltaTime)));
    // Clears the "clicked" name that WhichBtnClicked searches for, so this button does not match
    // again on a later click elsewhere.
    if (btn) btn->gameObject().setName(".");
}

// Finds the button's page index by marking its object with a name and scanning the siblings for
// it. The object's former name is lost, so nothing should look these buttons up by name.
void swipe::WhichBtnClicked(engine::Button& btn) {
    btn.gameObject().setName("clicked");
    engine::GameObject* parent = btn.gameObject().parent();
    if (!parent) return;
    const auto& kids = parent->children();
    for (std::size_t k = 0; k < kids.size(); ++k) {
        if (kids[k]->name() != "clicked") continue;
        takeTheBtn = engine::Ref<engine::Button>(&btn);
        btnNumber = static_cast<int>(k);
        time = 0;
        // pos dates from the last update; if it has no entry for this page, the scroll target is
        // left unchanged.
        scroll_pos = k < pos.size() ? pos[k] : scroll_pos;
        runIt = true;
    }
}

void Swipe_Menu::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Scrollbar);
    CP_FIELD(v, scroll_pos);
    CP_FIELD(v, pos);
}

// Uses the same settling as swipe but has no dots, arrows or page buttons. The centred page eases
// toward full size and the others toward 0.8.
void Swipe_Menu::update() {
    engine::GameObject* o = Scrollbar.get();
    engine::Scrollbar* sb = o ? o->getComponent<engine::Scrollbar>() : nullptr;
    const float d = settle(engine(), gameObject(), sb, scroll_pos, pos, lastBar_);
    const auto& pages = gameObject().children();
    for (int i : pagesAround(pos, d, scroll_pos))
        for (std::size_t j = 0; j < pages.size(); ++j)
            scaleToward(*pages[j], static_cast<int>(j) == i ? 1.f : 0.8f);
}

}  // namespace game
