#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Rigidbody;

// A soft dark patch on the ground under its object (a vehicle): the shadow the sun would cast
// from above, without a shadow pass. Each frame it finds the ground straight below (the first
// collider that is not its own body's) and lies on it, turned with the object's heading, paler
// and wider the higher the object is over it; none beyond `reach` metres.
class BlobShadow : public Behaviour {
  public:
    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, size_);
        CP_FIELD(v, darkness_);
        CP_FIELD(v, reach_);
    }

    // Width (across the object's X) and length (along its Z) in metres.
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    // How much of the light it takes away at its centre (0: none, 1: black).
    float darkness() const { return darkness_; }
    void setDarkness(float d) { darkness_ = d; }
    float reach() const { return reach_; }
    void setReach(float r) { reach_ = r; }

    // Where it lies this frame: found by the ground probe of lateUpdate.
    bool grounded() const { return grounded_; }
    Vec3 groundPoint() const { return ground_; }
    Vec3 groundNormal() const { return normal_; }
    float height() const { return height_; }

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

  private:
    friend class RenderScene;
    Vec2 size_{2.f, 4.5f};
    float darkness_ = 0.45f;
    float reach_ = 25;
    bool grounded_ = false;
    Vec3 ground_{0.f};
    Vec3 normal_{0.f, 1.f, 0.f};
    float height_ = 0;
    int slot_ = -1;
    // The body whose own colliders the ground probe passes through, found once at enable.
    Ref<Rigidbody> body_;
};

}  // namespace engine
