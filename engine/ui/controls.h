#pragma once
// Controls: buttons, toggles, touch panels, scroll bars and scroll views.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/binding.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// A control the player can use when it, its object and its groups allow it. A control that is
// not interactable still takes hits (it is drawn in its disabled look and does nothing).
class Selectable : public Component {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted; none: the graphic on this object
    Color normalColor{1.f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};  // the locked look, multiplied in
    bool focusFirst = false;     // the keyboard focus lands here when its panel or screen opens
    bool pressedByBack = false;  // Escape or the controller's B presses it (close, back)
    // Out of the keyboard and controller focus: the pointer alone clicks it (an ad banner,
    // which a key must never open by landing on it).
    bool pointerOnly = false;
    // A prompt's control (a skip button, a question's answers): the focus on it is there
    // without a first key to show it, so the first arrow moves and the first Return or A
    // presses.
    bool keysAtOnce = false;

    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, interactable);
        CP_FIELD(v, targetGraphic);
        CP_FIELD(v, normalColor);
        CP_FIELD(v, disabledColor);
        CP_FIELD(v, focusFirst);
        CP_FIELD(v, pressedByBack);
        CP_FIELD(v, pointerOnly);
        CP_FIELD(v, keysAtOnce);
    }
    // Interactable, enabled, active with its ancestors, and every group above allows input.
    bool isInteractable() const;
    // Enabled and active with its ancestors.
    bool isShown() const { return isActiveAndEnabled(); }
    Graphic* graphic() const;
    // Every binding of this control (for the scenario runner's lookups).
    virtual const std::vector<Binding>& bindings() const = 0;
};

class Button : public Selectable {
  public:
    std::vector<Binding> onClick;  // from the template
    UiEvent<> clicked;             // added at run time

    void reflect(FieldVisitor& v) override {
        Selectable::reflect(v);
        CP_FIELD(v, onClick);
    }
    const std::vector<Binding>& bindings() const override { return onClick; }
    void checkContent(const ContentCheck& c) const { checkBindings(c, "onClick", onClick, ArgKind::None); }
    // What a completed tap does: the bindings, then the listeners, when interactable.
    void click();
};

class Toggle : public Selectable {
  public:
    bool isOn = false;
    Ref<Graphic> graphic;                 // the check mark: drawn only while on
    std::vector<Binding> onValueChanged;  // from the template; given the new state when they have no arg
    UiEvent<bool> valueChanged;           // added at run time

    void reflect(FieldVisitor& v) override {
        Selectable::reflect(v);
        CP_FIELD(v, isOn);
        CP_FIELD(v, graphic);
        CP_FIELD(v, onValueChanged);
    }
    const std::vector<Binding>& bindings() const override { return onValueChanged; }
    void checkContent(const ContentCheck& c) const {
        checkBindings(c, "onValueChanged", onValueChanged, ArgKind::Bool);
    }
    // Fires the value-changed bindings and listeners only when the state really changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn = on; }
    void click();
};

// What the pointer did on a touch panel. Positions in screen pixels (top-left, y down).
struct PointerData {
    int pointerId = -1;
    Vec2 position{0.f};
    Vec2 pressPosition{0.f};
    Vec2 delta{0.f};
};

// A touch panel: takes hits over its whole rectangle (no graphic needed) and reports pointer
// down, drag and up. Its bindings are called with their own argument.
class PointerArea : public Component {
  public:
    bool interactable = true;
    std::vector<Binding> onDown, onDrag, onUp;
    UiEvent<const PointerData&> down, drag, up;

    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, interactable);
        CP_FIELD(v, onDown);
        CP_FIELD(v, onDrag);
        CP_FIELD(v, onUp);
    }
    bool isInteractable() const;
    bool isShown() const { return isActiveAndEnabled(); }
    void checkContent(const ContentCheck& c) const {
        checkBindings(c, "onDown", onDown, ArgKind::None);
        checkBindings(c, "onDrag", onDrag, ArgKind::None);
        checkBindings(c, "onUp", onUp, ArgKind::None);
    }
    void pointerDown(const PointerData& d);
    void pointerDrag(const PointerData& d);
    void pointerUp(const PointerData& d);
};

class Scrollbar : public Component {
  public:
    enum Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    float value = 0.f;  // 0..1
    float size = 0.2f;  // 0..1, the handle's share of the track
    int direction = LeftToRight;
    Ref<RectTransform> handleRect;  // its anchors follow value and size
    UiEvent<float> valueChanged;

    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, value);
        CP_FIELD(v, size);
        CP_FIELD(v, direction);
        CP_FIELD(v, handleRect);
    }
    void setValue(float v);
    bool vertical() const { return direction == BottomToTop || direction == TopToBottom; }
    // Place the handle; run by the layout pass.
    void updateHandle();
    void onEnable() override;
    void onDisable() override;
};

// A scroll view: `content` moves inside `viewport` (none: this object), which clips it for
// drawing and for hits. Dragging inside it scrolls; scroll bars follow the content, and a
// scroll bar value set by code moves the content.
class ScrollRect : public Component {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;

    void onEnable() override;
    void onDisable() override;
    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, content);
        CP_FIELD(v, viewport);
        CP_FIELD(v, horizontal);
        CP_FIELD(v, vertical);
        CP_FIELD(v, horizontalScrollbar);
        CP_FIELD(v, verticalScrollbar);
    }

    // 0..1 on each axis: x 0 shows the content's left edge, y 0 its bottom edge. As measured at
    // the last layout pass, or as last set.
    Vec2 normalizedPosition() const { return pending_ ? *pending_ : measured_; }
    // Takes effect at the next layout pass (UiSystem::updateLayout).
    void setNormalizedPosition(Vec2 p) { pending_ = glm::clamp(p, Vec2(0.f), Vec2(1.f)); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }

    GameObject* viewportObject() const;
    // Layout pass, before the rectangles are final: apply a set position or a scroll bar moved
    // by code to the content. True when the content moved.
    bool sync();
    // Layout pass, once the rectangles are final: measure the position and update the bars.
    void measure();
    // A drag of `screenDelta` pixels (y down), clamped to the content's extent.
    void dragBy(Vec2 screenDelta);

  private:
    bool moveContentTo(int axis, float normalized);
    std::optional<Vec2> pending_;
    Vec2 measured_{0.f};
    float lastBar_[2] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
};

}  // namespace engine
