#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A polyline of `width` world units through its points, in world space or in its object's
// local space: a ribbon that turns to face the camera, or with `flat` one lying face up (marks
// on the ground).
class LineRenderer : public Behaviour {
  public:
    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, points_);
        CP_FIELD(v, width_);
        CP_FIELD(v, colour_);
        field(v, "useWorldSpace", worldSpace_);
        CP_FIELD(v, layer_);
        CP_FIELD(v, flat_);
    }

    int positionCount() const { return static_cast<int>(points_.size()); }
    // New points start at the origin.
    void setPositionCount(int n) { points_.resize(n > 0 ? static_cast<std::size_t>(n) : 0, Vec3{0.f}); }
    // Out-of-range indices are ignored.
    void setPosition(int i, Vec3 p) {
        if (i >= 0 && i < positionCount()) points_[static_cast<std::size_t>(i)] = p;
    }
    Vec3 position(int i) const {
        return i >= 0 && i < positionCount() ? points_[static_cast<std::size_t>(i)] : Vec3{0.f};
    }
    const std::vector<Vec3>& points() const { return points_; }
    float width() const { return width_; }
    void setWidth(float w) { width_ = w; }
    Color colour() const { return colour_; }
    void setColour(Color c) { colour_ = c; }
    bool useWorldSpace() const { return worldSpace_; }
    void setUseWorldSpace(bool on) { worldSpace_ = on; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    bool flat() const { return flat_; }
    void setFlat(bool on) { flat_ = on; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderScene;
    std::vector<Vec3> points_;
    float width_ = 0.1f;
    Color colour_{1.f};
    bool worldSpace_ = true;
    int layer_ = 0;
    bool flat_ = false;
    int slot_ = -1;
};

}  // namespace engine
