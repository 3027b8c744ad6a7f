#pragma once
#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Placement of a UI element inside its parent's rectangle. Anchors and pivot are fractions of
// the parent's rectangle (0,0 bottom-left, 1,1 top-right); sizeDelta is what the rectangle adds
// to the span between its anchors; anchoredPosition moves the pivot away from its anchor point.
// The object's Transform adds its local scale (about the pivot; 0 is allowed) and the x, y of
// its local position (so a tween that moves the transform moves the element). Its rotation about
// Z (degrees, counter-clockwise on screen) turns the drawing of a whole image about the centre
// of its rectangle, nothing else: not its children, not its rectangle, not where it takes hits.
//
// The computed values below are those of the last layout pass (UiSystem::updateLayout, run in
// the input and render phases of every frame) and are in canvas world space: screen pixels,
// origin bottom-left, y up.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100.f, 100.f};
    Vec2 anchoredPosition{0.f};

    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, anchorMin);
        CP_FIELD(v, anchorMax);
        CP_FIELD(v, pivot);
        CP_FIELD(v, sizeDelta);
        CP_FIELD(v, anchoredPosition);
    }

    // Fill the parent: anchors 0..1, no size delta, centred pivot.
    void stretch() {
        anchorMin = Vec2(0.f);
        anchorMax = Vec2(1.f);
        sizeDelta = Vec2(0.f);
        anchoredPosition = Vec2(0.f);
    }

    // The rectangle around the pivot in the element's own units (before its scale).
    UiRect localRect() const { return local_; }
    Vec2 size() const { return local_.size(); }
    // The rectangle on screen, in canvas world space.
    UiRect worldRect() const;
    // The pivot in canvas world space.
    Vec2 worldPosition() const { return origin_; }
    // Canvas units to world pixels, with every scale above and of this element applied.
    Vec2 worldScale() const { return scale_; }
    Vec2 transformPoint(Vec2 local) const { return origin_ + scale_ * local; }
    // A world point in this element's own units around its pivot; 0 on an axis of zero scale.
    Vec2 inverseTransformPoint(Vec2 world) const;

    // Set by the layout pass.
    void setComputed(Vec2 origin, Vec2 scale, UiRect local) {
        origin_ = origin;
        scale_ = scale;
        local_ = local;
    }

  private:
    Vec2 origin_{0.f};
    Vec2 scale_{1.f};
    UiRect local_{};
};

}  // namespace engine
