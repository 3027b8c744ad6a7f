#pragma once
#include <map>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Input;
class PointerArea;
class RectTransform;
class ScrollRect;
class Scrollbar;
struct PointerEvent;

// The UI: finds the surfaces, lays them out, hands the renderer a draw list, tests hits and
// turns the frame's pointer and finger events into presses, clicks and drags.
//
// Frame phases: input (layout, then every pointer event of the frame in order), render
// (layout, draw lists). Everything the layout keeps about scene objects is dropped at the end
// of the frame, so nothing points at a destroyed object between frames.
class UiSystem : public Service {
  public:
    // One element of a surface as the last layout saw it, in drawing order. Canvas world space.
    struct Node {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;   // the enabled graphic on the object, if any
        PointerArea* area = nullptr;  // the enabled touch panel on the object, if any
        UiRect world;                 // the element's rectangle
        UiRect clip;                  // what masks and scroll views above leave visible
        Vec2 scale{1.f};              // canvas units to pixels at this element
        float alpha = 1.f;            // opacity groups multiplied
        bool interactable = true;     // every group above allows input
        bool blocksRaycasts = true;   // every group above takes hits
    };
    struct Surface {
        Canvas* canvas = nullptr;
        bool takesHits = false;  // has an enabled hit tester
        float scaleFactor = 1.f;
        std::vector<Node> nodes;
    };
    struct Hit {
        GameObject* object = nullptr;  // the topmost raycast target under the point
        Canvas* canvas = nullptr;
        explicit operator bool() const { return object != nullptr; }
    };

    explicit UiSystem(Engine& e);

    void onInput() override;
    void onRender() override;
    void onEndFrame() override;

    // Bring every surface's layout up to date now (scaling, rectangles, scroll views).
    void updateLayout();
    // Canvases and scroll parts register while enabled, as renderers and bodies do, so a layout
    // never walks the whole scene to find them.
    void add(Canvas& c);
    void remove(Canvas& c);
    void add(ScrollRect& s);
    void remove(ScrollRect& s);
    void add(Scrollbar& b);
    void remove(Scrollbar& b);
    // Surfaces in drawing order (ascending sort order), as the last layout left them.
    const std::vector<Surface>& surfaces() const { return surfaces_; }
    // The element of `o` in the last layout, or null (inactive, or on no surface).
    const Node* nodeOf(const GameObject& o) const;
    // Drawing rank of `o` in the last layout: higher is drawn later (on top); -1 when absent.
    long rankOf(const GameObject& o) const;

    // The topmost raycast target under a screen point, on surfaces with a hit tester; uses the
    // last layout (call updateLayout first when the scene changed since).
    Hit raycast(Vec2 screenPos) const;
    // The control that a press on `hit` reaches: the first enabled button, toggle or touch
    // panel on it or above it.
    static Component* pressHandlerOf(GameObject* hit);
    // Whether an event dispatcher with an input module is active to deliver pointer input.
    bool acceptsInput() const;

    // Draw lists of the last render phase (or of the last buildDrawLists call).
    const std::vector<UiCanvasDraw>& drawLists() const { return drawLists_; }
    void buildDrawLists();
    // Whether the render phase builds the draw lists every frame. The game turns it off: its
    // renderer builds them right before it draws, so a headless run spends nothing on them.
    void setBuildEachFrame(bool on) { buildEachFrame_ = on; }
    bool buildsEachFrame() const { return buildEachFrame_; }

    // A band along the top of the screen, `pixels` high, that every surface of a sort order
    // under `belowSortOrder` lays out (scaled to the rest of the screen) and draws below: the
    // place of a banner. 0: none.
    void reserveTop(float pixels, int belowSortOrder) {
        reservedTop_ = pixels;
        reservedBelow_ = belowSortOrder;
    }
    float reservedTop() const { return reservedTop_; }

    // Screen size in pixels, and conversions between screen space (top-left, y down) and canvas
    // world space (bottom-left, y up).
    Vec2 screenSize() const;
    Vec2 toScreen(Vec2 world) const;
    Vec2 fromScreen(Vec2 screen) const;
    UiRect toScreen(const UiRect& world) const;

  private:
    float reservedTop_ = 0;
    int reservedBelow_ = 0;
    struct Frame {
        Vec2 origin{0.f};
        Vec2 scale{1.f};
        UiRect local;
    };
    struct Inherited {
        UiRect clip;
        float alpha = 1.f;
        bool interactable = true;
        bool blocks = true;
    };
    struct PointerState {
        Vec2 pressPos{0.f}, lastPos{0.f};
        Ref<Component> press;  // the handler under the press
        Ref<Component> click;  // the button or toggle a release over it clicks
        Ref<Component> drag;   // the touch panel or scroll view a move drags
        bool dragging = false;
    };

    // What a component is to the UI, cached per dynamic type: casting every component of
    // every element each layout costs more than the layout itself.
    enum Kind : unsigned {
        kRect = 1,
        kCanvas = 2,
        kGroup = 4,
        kGraphic = 8,
        kArea = 16,
        kMask = 32,
        kScroll = 64,
        kBar = 128,
        kSelectable = 256
    };
    unsigned kindOf(const Component& c) const;
    struct Scan {
        std::vector<Canvas*> canvases;
        std::vector<ScrollRect*> scrolls;
        std::vector<Scrollbar*> bars;
    };
    template <class T>
    static std::vector<T*> live(const std::vector<Ref<T>>& list);
    Scan scan() const;
    void layoutPass(const Scan& found);
    void visit(GameObject& o, const Frame& parent, Inherited inherited, Surface& s, bool isRoot);
    void handle(const PointerEvent& e);
    int dragThreshold() const;

    Input& input_;
    std::vector<Surface> surfaces_;
    struct Where {
        std::size_t surface;
        std::size_t node;
        long rank;
    };
    std::unordered_map<const GameObject*, Where> index_;
    std::unordered_map<const GameObject*, bool> clippers_;
    std::vector<UiCanvasDraw> drawLists_;
    bool buildEachFrame_ = true;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<ScrollRect>> scrolls_;
    std::vector<Ref<Scrollbar>> bars_;
    std::map<int, PointerState> pointers_;
    mutable std::unordered_map<const std::type_info*, unsigned> kinds_;
};

}  // namespace engine
