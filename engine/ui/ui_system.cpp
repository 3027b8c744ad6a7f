/*
 * Turns the active canvases into flat lists of placed elements, then tests pointers and builds
 * draw items against those same lists. A layout walks each root canvas depth-first and fills
 * surfaces_ and index_; raycast, nodeOf, rankOf and buildDrawLists read only what the last walk
 * left. Input repeats the layout before each pointer event, rendering runs it again, and the end
 * of the frame empties it, so a Node pointer must not be kept across a layout or a frame. Presses
 * outlive the frame in pointers_, which is why they hold Ref handles rather than raw pointers.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Sorts the corners again after the mapping, because a negative scale swaps them: origin 100 and
// scale -2 take local 0..10 to 100 and 80, handed back as 80..100. Without that a mirrored element
// would count as empty.
UiRect frameRect(Vec2 origin, Vec2 scale, const UiRect& local) {
    const Vec2 a = origin + scale * local.min, b = origin + scale * local.max;
    return {glm::min(a, b), glm::max(a, b)};
}

template <class T>
T* enabledComponent(const GameObject& o) {
    for (auto* c : o.getComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

// A canvas below another active canvas belongs to the outer surface.
bool isRootCanvas(const Canvas& c) {
    // One enabled canvas on any ancestor is enough. The inner canvas's objects are then visited as
    // part of the outer surface, and its own sort order, scaler and raycaster are not consulted.
    for (const GameObject* p = c.gameObject().parent(); p; p = p->parent())
        if (enabledComponent<Canvas>(*p)) return false;
    return true;
}

}  // namespace

UiSystem::UiSystem(Engine& e) : Service(e), input_(e.service<Input>()) {}

Vec2 UiSystem::screenSize() const {
    return input_.screenSize();
}

Vec2 UiSystem::toScreen(Vec2 world) const {
    return {world.x, screenSize().y - world.y};
}

Vec2 UiSystem::fromScreen(Vec2 screen) const {
    return {screen.x, screenSize().y - screen.y};
}

UiRect UiSystem::toScreen(const UiRect& r) const {
    const float h = screenSize().y;
    // Flipping y swaps top and bottom, so the old max.y gives the new min.y: on a screen 600 high,
    // y 100..150 becomes 450..500.
    return {{r.min.x, h - r.max.y}, {r.max.x, h - r.min.y}};
}

// ---------------------------------------------------------------- layout

unsigned UiSystem::kindOf(const Component& c) const {
    // typeid on a reference gives the dynamic type, so each concrete class is cast once and then
    // looked up. The answer cannot change for a class, hence no entry is ever dropped.
    const std::type_info* t = &typeid(c);
    auto it = kinds_.find(t);
    if (it != kinds_.end()) return it->second;
    unsigned k = 0;
    // Casts rather than exact type matches, so derived classes count too, and one component may
    // carry several bits.
    if (dynamic_cast<const RectTransform*>(&c)) k |= kRect;
    if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= kGroup;
    if (dynamic_cast<const Graphic*>(&c)) k |= kGraphic;
    if (dynamic_cast<const PointerArea*>(&c)) k |= kArea;
    if (dynamic_cast<const RectMask*>(&c)) k |= kMask;
    if (dynamic_cast<const ScrollRect*>(&c)) k |= kScroll;
    if (dynamic_cast<const Scrollbar*>(&c)) k |= kBar;
    if (dynamic_cast<const Selectable*>(&c)) k |= kSelectable;
    kinds_.emplace(t, k);
    return k;
}

namespace {

template <class T>
void addTo(std::vector<Ref<T>>& list, T& c) {
    // Registering twice keeps one entry; a second would have a canvas laid out and drawn twice.
    for (const auto& r : list)
        if (r.get() == &c) return;
    list.emplace_back(&c);
}

template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& c) {
    // Also sweeps out entries whose component is already gone, not just the one asked for.
    std::erase_if(list, [&c](const Ref<T>& r) { return !r.get() || r.get() == &c; });
}

}  // namespace

void UiSystem::add(Canvas& c) {
    addTo(canvases_, c);
}
void UiSystem::remove(Canvas& c) {
    removeFrom(canvases_, c);
}
void UiSystem::add(ScrollRect& s) {
    addTo(scrolls_, s);
}
void UiSystem::remove(ScrollRect& s) {
    removeFrom(scrolls_, s);
}
void UiSystem::add(Scrollbar& b) {
    addTo(bars_, b);
}
void UiSystem::remove(Scrollbar& b) {
    removeFrom(bars_, b);
}

template <class T>
std::vector<T*> UiSystem::live(const std::vector<Ref<T>>& list) {
    // Registration alone is not enough: references that have died, components waiting for
    // destruction and inactive ones are filtered here. The result holds raw pointers, good for the
    // current update only.
    std::vector<T*> out;
    for (const auto& r : list)
        if (T* c = r.get(); c && !c->destroyPending() && c->isActiveAndEnabled()) out.push_back(c);
    // In the order the objects were made, whatever order they were enabled in: canvases of one
    // sort order then draw as they always have.
    std::stable_sort(out.begin(), out.end(), [](const T* a, const T* b) {
        return a->gameObject().serial() < b->gameObject().serial();
    });
    return out;
}

UiSystem::Scan UiSystem::scan() const {
    return {live(canvases_), live(scrolls_), live(bars_)};
}

void UiSystem::updateLayout() {
    // Scanned once and shared by up to three passes below, so they all work on the same set of
    // components.
    const Scan found = scan();
    layoutPass(found);
    // Scroll views move their content once they see where it is, then measure it; the bars'
    // handles follow the measured value.
    bool moved = false;
    // sync() stands first on purpose: written as `moved || sr->sync()`, the short circuit would
    // skip every scroll view after the first that moved.
    for (auto* sr : found.scrolls) moved = sr->sync() || moved;
    if (moved) layoutPass(found);
    for (auto* sr : found.scrolls) sr->measure();
    bool handles = false;
    for (auto* bar : found.bars)
        if (bar->handleRect) {
            bar->updateHandle();
            handles = true;
        }
    // updateHandle reports nothing back, so one bar with a handle is enough to cost this extra
    // pass, moved or not.
    if (handles) layoutPass(found);
}

void UiSystem::layoutPass(const Scan& found) {
    // Each pass rebuilds from nothing, which invalidates every Node pointer handed out before it.
    surfaces_.clear();
    index_.clear();
    clippers_.clear();
    // A scroll view's viewport clips its children even without a RectMask; visit looks the object
    // up here.
    for (auto* sr : found.scrolls)
        if (GameObject* v = sr->viewportObject()) clippers_[v] = true;

    std::vector<Canvas*> canvases;
    for (auto* c : found.canvases)
        if (isRootCanvas(*c)) canvases.push_back(c);
    // Stable, so canvases of equal sort order keep the creation order that live() gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    const Vec2 screen = screenSize();
    for (Canvas* c : canvases) {
        Surface s;
        s.canvas = c;
        s.takesHits = enabledComponent<GraphicRaycaster>(c->gameObject()) != nullptr;
        // Under a reserved band the surface scales to the screen that is left, as if it were
        // the whole screen, so a layout that fits the screen fits there too.
        const float top = c->sortOrder < reservedBelow_ ? std::clamp(reservedTop_, 0.f, screen.y - 1.f) : 0.f;
        // World space starts at the bottom, so shortening the height takes the band off the top
        // and moves nothing: 100 reserved pixels on a screen 1000 high leave y 0..900, which is
        // also the root clip below.
        const Vec2 area(screen.x, screen.y - top);
        const CanvasScaler* scaler = enabledComponent<CanvasScaler>(c->gameObject());
        s.scaleFactor = scaler ? scaler->computeScaleFactor(area, input_.screenDpi()) : 1.f;
        c->setScaleFactor(s.scaleFactor);
        // The local rectangle is in canvas units and the scale brings it back to pixels: an area
        // of 1920 x 1080 at factor 2 gives children 960 x 540 units to lay out in.
        Frame root{Vec2(0.f), Vec2(s.scaleFactor), {Vec2(0.f), area / s.scaleFactor}};
        Inherited inh;
        inh.clip = {Vec2(0.f), area};
        visit(c->gameObject(), root, inh, s, true);
        surfaces_.push_back(std::move(s));
    }
    // The rank runs on across surfaces, so objects on different canvases can be compared.
    // Positions are stored instead of pointers into the vectors.
    long rank = 0;
    for (std::size_t si = 0; si < surfaces_.size(); ++si)
        for (std::size_t ni = 0; ni < surfaces_[si].nodes.size(); ++ni)
            index_[surfaces_[si].nodes[ni].object] = {si, ni, rank++};
}

// Adds the object before its children, and children in their order, which makes the node list the
// drawing order. `inh` is passed by value: what a group or mask changes here reaches the
// descendants but not the siblings.
void UiSystem::visit(GameObject& o, const Frame& parent, Inherited inh, Surface& s, bool isRoot) {
    if (!o.activeInHierarchy()) return;
    Frame f = parent;
    RectTransform* rt = nullptr;
    const CanvasGroup* g = nullptr;
    Graphic* graphic = nullptr;
    PointerArea* area = nullptr;
    bool mask = false;
    for (const auto& c : o.components()) {
        if (c->destroyPending()) continue;
        const unsigned k = kindOf(*c);
        // Taken before the enabled check, so a disabled RectTransform still places its object. For
        // every kind but the mask the first match wins.
        if ((k & kRect) && !rt) rt = static_cast<RectTransform*>(c.get());
        if (!c->enabled()) continue;
        if ((k & kGroup) && !g) g = static_cast<const CanvasGroup*>(c.get());
        if ((k & kGraphic) && !graphic) graphic = static_cast<Graphic*>(c.get());
        if ((k & kArea) && !area) area = static_cast<PointerArea*>(c.get());
        if (k & kMask) mask = true;
    }
    // The root's own anchors and size are ignored: a canvas fills its area. An object without a
    // RectTransform keeps the parent's frame, so it covers the same rectangle.
    if (rt && !isRoot) {
        const Vec2 span = parent.local.size();
        const Vec2 aMin = parent.local.min + rt->anchorMin * span;
        const Vec2 aMax = parent.local.min + rt->anchorMax * span;
        // sizeDelta adds to the span between the anchors. In a parent 200 wide, anchors 0 and 1
        // with -20 give 180; both anchors at 0.5 leave no span, so 100 means 100 wide.
        const Vec2 size = (aMax - aMin) + rt->sizeDelta;
        const Vec3 lp = o.transform().localPosition();
        const Vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition + Vec2(lp.x, lp.y);
        const Vec3 ls = o.transform().localScale();
        // Continuing with that centred case, pivot 0.5 and anchoredPosition 10: the pivot lies at
        // 110 and local is -50..50. Under a parent at origin 0 and scale 2 the origin becomes 220
        // and the world rectangle 120..320. Rotation is not part of a frame, so rectangles stay
        // axis-aligned.
        f.origin = parent.origin + parent.scale * pivotPos;
        f.scale = parent.scale * Vec2(ls.x, ls.y);
        f.local = {-size * rt->pivot, size * (Vec2(1.f) - rt->pivot)};
    }
    if (rt) rt->setComputed(f.origin, f.scale, f.local);

    if (g) {
        // A NaN or infinite alpha counts as opaque and so cannot spread to the descendants.
        const float a = std::isfinite(g->alpha) ? std::clamp(g->alpha, 0.f, 1.f) : 1.f;
        // Replaces what came from above instead of combining with it: 0.5 inside 0.5 gives 0.25,
        // but 0.5 with this flag set.
        if (g->ignoreParentGroups) {
            inh.alpha = a;
            inh.interactable = g->interactable;
            inh.blocks = g->blocksRaycasts;
        } else {
            inh.alpha *= a;
            inh.interactable = inh.interactable && g->interactable;
            inh.blocks = inh.blocks && g->blocksRaycasts;
        }
    }
    // Every active object gets a node, even with nothing to draw, so nodeOf and rankOf can find
    // it.
    Node n;
    n.object = &o;
    n.graphic = graphic;
    n.area = area;
    n.world = frameRect(f.origin, f.scale, f.local);
    n.clip = inh.clip;
    n.scale = f.scale;
    n.alpha = inh.alpha;
    n.interactable = inh.interactable;
    n.blocksRaycasts = inh.blocks;
    s.nodes.push_back(n);

    // Narrowed only after the node took its clip: a mask cuts its descendants, not its own
    // graphic.
    if (mask || clippers_.count(&o)) inh.clip = inh.clip.intersect(n.world);
    for (GameObject* child : o.children()) visit(*child, f, inh, s, false);
}

const UiSystem::Node* UiSystem::nodeOf(const GameObject& o) const {
    auto it = index_.find(&o);
    if (it == index_.end()) return nullptr;
    return &surfaces_[it->second.surface].nodes[it->second.node];
}

long UiSystem::rankOf(const GameObject& o) const {
    auto it = index_.find(&o);
    return it == index_.end() ? -1 : it->second.rank;
}

// ---------------------------------------------------------------- hits

UiSystem::Hit UiSystem::raycast(Vec2 screenPos) const {
    const Vec2 p = fromScreen(screenPos);
    // Both loops run backwards, since what is drawn last lies on top and must be hit first.
    for (auto s = surfaces_.rbegin(); s != surfaces_.rend(); ++s) {
        if (!s->takesHits) continue;
        for (auto n = s->nodes.rbegin(); n != s->nodes.rend(); ++n) {
            // Neither alpha nor interactable is tested: a fully faded or locked element still
            // takes the hit unless its groups turn blocksRaycasts off.
            const bool target = (n->graphic && n->graphic->raycastTarget) || n->area;
            if (target && n->blocksRaycasts && n->world.contains(p) && n->clip.contains(p))
                return {n->object, s->canvas};
        }
    }
    return {};
}

Component* UiSystem::pressHandlerOf(GameObject* hit) {
    // The nearest object with a handler wins, and a null `hit` gives null. A locked button is
    // still returned, so a press on it does not fall through to a handler further up.
    for (GameObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components()) {
            if (c->destroyPending() || !c->enabled()) continue;
            if (dynamic_cast<Button*>(c.get()) || dynamic_cast<Toggle*>(c.get()) ||
                dynamic_cast<PointerArea*>(c.get()))
                return c.get();
        }
    return nullptr;
}

namespace {

// Climbs like pressHandlerOf but passes over buttons and toggles, so a drag that starts on a
// button inside a scroll view reaches the scroll view.
Component* dragHandlerOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components()) {
            if (c->destroyPending() || !c->enabled()) continue;
            if (dynamic_cast<PointerArea*>(c.get()) || dynamic_cast<ScrollRect*>(c.get())) return c.get();
        }
    return nullptr;
}

}  // namespace

bool UiSystem::acceptsInput() const {
    // The module and an enabled EventSystem must sit on the same object.
    for (auto* m : engine().findObjectsOfType<InputModule>())
        if (m->enabled() && enabledComponent<EventSystem>(m->gameObject())) return true;
    return false;
}

int UiSystem::dragThreshold() const {
    // The first enabled EventSystem decides. A negative threshold becomes 0, at which any move
    // event starts the drag.
    for (auto* e : engine().findObjectsOfType<EventSystem>())
        if (e->enabled()) return std::max(0, e->pixelDragThreshold);
    return 10;
}

// ---------------------------------------------------------------- input

void UiSystem::onInput() {
    if (input_.pointerEvents().empty()) return;
    if (!acceptsInput()) {
        // Forgets the presses in progress: their later moves and releases find no entry and are
        // ignored.
        pointers_.clear();
        return;
    }
    // A copy: a click may queue more input, which belongs to the next frame anyway.
    const std::vector<PointerEvent> events = input_.pointerEvents();
    for (const PointerEvent& e : events) {
        updateLayout();  // what an earlier event of this frame changed counts
        handle(e);
    }
}

void UiSystem::handle(const PointerEvent& e) {
    if (e.action == PointerAction::Down) {
        PointerState st;
        st.pressPos = st.lastPos = e.position;
        if (Hit hit = raycast(e.position)) {
            Component* h = pressHandlerOf(hit.object);
            st.press = Ref<Component>(h);
            // `h` is null when nothing handles the press; dynamic_cast of null gives null, so the
            // tests below simply fail.
            if (dynamic_cast<Button*>(h) || dynamic_cast<Toggle*>(h)) st.click = Ref<Component>(h);
            st.drag = Ref<Component>(dragHandlerOf(hit.object));
            if (auto* area = dynamic_cast<PointerArea*>(h); area && area->isInteractable())
                area->pointerDown({e.pointerId, e.position, e.position, Vec2(0.f)});
        }
        // Stored even when the press hit nothing, with empty references, and replaces any state
        // left under the same pointer id.
        pointers_[e.pointerId] = st;
        return;
    }
    auto it = pointers_.find(e.pointerId);
    // Moves and releases without a known press, such as a hovering mouse, end here.
    if (it == pointers_.end()) return;
    PointerState& st = it->second;
    // Measured from this pointer's previous event, so it must be read before lastPos moves on.
    const Vec2 delta = e.position - st.lastPos;
    st.lastPos = e.position;
    const PointerData data{e.pointerId, e.position, st.pressPos, delta};

    if (e.action == PointerAction::Move) {
        Component* d = st.drag.get();
        // The target may have died or been disabled since the press. lastPos has already advanced,
        // so a target enabled again does not jump by the distance it missed.
        if (!d || !d->isActiveAndEnabled()) return;
        // A touch panel pressed itself drags at once; anything else waits for the threshold,
        // and a drag cancels the click of the control under the press.
        if (!st.dragging &&
            (d == st.press.get() || glm::length(e.position - st.pressPos) >= dragThreshold())) {
            // With a threshold of 10, a move from (0, 0) to (6, 8) is exactly 10 long and starts
            // the drag. The target then gets only this event's delta, not the whole way from the
            // press.
            st.dragging = true;
            if (d != st.press.get()) st.click.reset();
        }
        if (!st.dragging) return;
        if (auto* area = dynamic_cast<PointerArea*>(d)) {
            if (area->isInteractable()) area->pointerDrag(data);
        } else if (auto* sr = dynamic_cast<ScrollRect*>(d)) {
            sr->dragBy(delta);
        }
        return;
    }

    // Up: the pressed touch panel hears it wherever the pointer is; a click needs the release
    // over the same control.
    const PointerState done = st;
    // `st` refers into the map and dies with this erase, hence the copy. Erasing first also means
    // the press is over by the time the callbacks run.
    pointers_.erase(it);
    // Unlike the press and the drag, the release does not ask isInteractable, so a panel locked in
    // between still learns that the pointer is up.
    if (auto* area = dynamic_cast<PointerArea*>(done.press.get()); area && area->isShown())
        area->pointerUp(data);
    Component* c = done.click.get();
    if (!c) return;
    const Hit hit = raycast(e.position);
    // Compares the handlers, not the objects hit: pressing a button's label and releasing on its
    // background still clicks.
    if (!hit || pressHandlerOf(hit.object) != c) return;
    if (auto* b = dynamic_cast<Button*>(c))
        b->click();
    else if (auto* t = dynamic_cast<Toggle*>(c))
        t->click();
}

// ---------------------------------------------------------------- drawing

void UiSystem::onRender() {
    updateLayout();
    // With this off, buildDrawLists must be called before onEndFrame empties the surfaces; after
    // it the lists would come out empty.
    if (buildEachFrame_) buildDrawLists();
}

void UiSystem::onEndFrame() {
    // The sweep may have destroyed what the layout points at.
    surfaces_.clear();
    index_.clear();
    clippers_.clear();
}

namespace {

// Nine quads: the sprite's corners at their own size (times the surface's scale, shrunk
// together when the rectangle is smaller than two of them), its edges and middle stretched.
void addSliced(const UiDrawItem& whole, float scale, std::vector<UiDrawItem>& out) {
    const Sprite& s = *whole.sprite;
    const UiRect& r = whole.rect;
    // Drawn smaller than the sprite, the corners shrink with it: a small icon looks like the sprite.
    const float shrink = std::min({1.f, r.width() / (static_cast<float>(s.width) * scale),
                                   r.height() / (static_cast<float>(s.height) * scale)});
    // Sprite 64 x 64, border 16, scale 2, drawn at 300 x 100: the height gives shrink 100 / 128 =
    // 0.78, so the corners are 16 * 2 * 0.78 = 25 pixels. The halves of the rectangle cap it so
    // opposite corners cannot overlap.
    const float b = std::min({s.border * scale * shrink, r.width() / 2.f, r.height() / 2.f});
    // Texture coordinates use the unscaled border, a fixed share of the sprite: 16 of 64 is 0.25,
    // whatever size the corners are drawn at.
    const float u = s.border / static_cast<float>(s.width), v = s.border / static_cast<float>(s.height);
    const float xs[4] = {r.min.x, r.min.x + b, r.max.x - b, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b, r.max.y - b, r.max.y};
    const float us[4] = {0.f, u, 1.f - u, 1.f};
    const float vs[4] = {0.f, v, 1.f - v, 1.f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            UiDrawItem part = whole;
            part.rect = {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}};
            // A middle strip has no size left when the corners meet; such parts, and those wholly
            // clipped away, are dropped.
            if (part.rect.empty() || part.rect.intersect(part.clip).empty()) continue;
            part.uv = {{us[i], vs[j]}, {us[i + 1], vs[j + 1]}};
            out.push_back(std::move(part));
        }
}

}  // namespace

void UiSystem::buildDrawLists() {
    drawLists_.clear();
    for (const Surface& s : surfaces_) {
        UiCanvasDraw out;
        out.name = s.canvas->gameObject().name();
        out.sortOrder = s.canvas->sortOrder;
        out.scaleFactor = s.scaleFactor;
        // Control looks: the disabled tint of locked controls, check marks of toggles that are off.
        std::unordered_map<const Graphic*, Color> tint;
        std::unordered_map<const Graphic*, bool> hidden;
        // A pass of its own before any drawing, because a control may tint or hide a graphic that
        // comes earlier in the list than the control itself.
        for (const Node& n : s.nodes)
            for (const auto& comp : n.object->components()) {
                if (comp->destroyPending() || !comp->enabled() || !(kindOf(*comp) & kSelectable)) continue;
                auto* sel = static_cast<Selectable*>(comp.get());
                if (Graphic* g = sel->graphic()) {
                    // Locked either by its own flag or by a group above it. If two controls share
                    // a graphic, the later one's color stays.
                    const bool on = sel->interactable && n.interactable;
                    tint[g] = on ? sel->normalColor : sel->disabledColor;
                }
                // Hides just this graphic; objects below the check mark are still drawn.
                if (auto* t = dynamic_cast<Toggle*>(sel); t && !t->isOn && t->graphic)
                    hidden[t->graphic.get()] = true;
            }
        for (const Node& n : s.nodes) {
            const Graphic* g = n.graphic;
            if (!g || hidden.count(g)) continue;
            Color color = g->color;
            if (auto it = tint.find(g); it != tint.end()) color *= it->second;
            color.a *= n.alpha;
            // Written as a negation so that a NaN alpha is skipped too.
            if (!(color.a > 0.f)) continue;
            UiDrawItem item;
            item.rect = toScreen(n.world);
            item.clip = toScreen(n.clip);
            if (item.rect.intersect(item.clip).empty()) continue;
            item.color = color;
            item.object = n.object->name();
            if (const auto* custom = dynamic_cast<const ItemGraphic*>(g)) {
                // Such a graphic appends its own items, already in screen space and with the final
                // color; `item` is discarded.
                custom->addItems(item.rect, item.clip, color, out.items);
                continue;
            }
            if (const auto* img = dynamic_cast<const Image*>(g)) {
                item.kind = UiDrawItem::Kind::Quad;
                item.sprite = img->sprite.shared();
                item.preserveAspect = img->preserveAspect;
                if (img->type == ImageType::Simple) {
                    float z = n.object->transform().localEulerAngles().z;
                    // Brings the angle to -180..180 and then flips its sign, as y points down on
                    // screen: 350 becomes -10 and is stored as 10. Angles next to zero count as
                    // none, which keeps the sprite eligible for slicing below.
                    if (z > 180.f) z -= 360.f;
                    item.rotation = std::abs(z) > 1e-3f ? -z : 0.f;
                }
                if (img->type == ImageType::Filled) {
                    // A fill that is not finite counts as empty, so the image is skipped.
                    const float amount =
                        std::isfinite(img->fillAmount) ? std::clamp(img->fillAmount, 0.f, 1.f) : 0.f;
                    if (amount <= 0.f) continue;
                    UiRect& r = item.rect;
                    UiRect& uv = item.uv;
                    if (img->fillMethod == FillMethod::Horizontal) {
                        // Rectangle and texture are cut by the same share, so the image is
                        // cropped, not squeezed. For x 100..300 filled 0.25 from the right, w is
                        // 50, the rectangle 250..300 and the texture 0.75..1.
                        const float w = r.width() * amount;
                        if (img->fillOrigin == 1) {
                            r.min.x = r.max.x - w;
                            uv.min.x = 1.f - amount;
                        } else {
                            r.max.x = r.min.x + w;
                            uv.max.x = amount;
                        }
                    } else if (img->fillMethod == FillMethod::Vertical) {
                        // The rectangle is already in screen space, so min.y is the top edge. For
                        // y 100..300 filled 0.25 from the bottom, min.y becomes 250 and uv.min.y
                        // 0.75.
                        const float h = r.height() * amount;
                        if (img->fillOrigin == 1) {  // from the top
                            r.max.y = r.min.y + h;
                            uv.max.y = amount;
                        } else {  // from the bottom
                            r.min.y = r.max.y - h;
                            uv.min.y = 1.f - amount;
                        }
                    } else {
                        // A radial fill is no rectangle, so the item keeps its full size and
                        // carries the fill settings along.
                        item.radial = true;
                        item.fillAmount = amount;
                        item.fillOrigin = img->fillOrigin;
                        item.fillClockwise = img->fillClockwise;
                    }
                }
                if (img->type == ImageType::Simple && item.rotation == 0.f && !item.preserveAspect &&
                    item.sprite && item.sprite->border > 0.f) {
                    // The absolute value keeps the corner size positive under a mirrored scale.
                    // The x scale serves both axes, so corners are not distorted by uneven
                    // scaling.
                    addSliced(item, std::abs(n.scale.x), out.items);
                    continue;
                }
            } else if (const auto* txt = dynamic_cast<const Text*>(g)) {
                if (txt->text.empty()) continue;
                item.kind = UiDrawItem::Kind::Text;
                item.text = txt->text;
                // In screen pixels: size 14 at scale 2 is 28. A negative size becomes 0 and the
                // text is skipped.
                item.fontSize = static_cast<float>(std::max(0, txt->fontSize)) * std::abs(n.scale.y);
                if (!(item.fontSize > 0.f)) continue;
                item.align = txt->alignment;
                item.wrap = txt->wrap;
                item.bold = txt->bold;
                item.font = txt->font;
                if (txt->bestFit) {
                    // Capped at the full size so the range cannot turn over: size 14 with minimum
                    // 20 at scale 2 gives 28, not 40.
                    item.minFontSize =
                        std::min(item.fontSize,
                                 static_cast<float>(std::max(1, txt->minFontSize)) * std::abs(n.scale.y));
                    item.fitText = txt->fitText;
                }
            } else {
                // Any other graphic draws nothing here, though it can still be a raycast target.
                continue;
            }
            out.items.push_back(std::move(item));
        }
        // Added even without items, so there is one list per surface, in the same order.
        drawLists_.push_back(std::move(out));
    }
}

}  // namespace engine
