#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderState;
}

// A collision shape on a scene object. It belongs to the nearest enabled Rigidbody on its
// object or an ancestor (one compound body); without one it is static geometry. A trigger
// collider reports bodies that overlap it instead of pushing them. Shapes follow the object's
// scale as it is when the collider joins the world; the collider's tag is its object's tag.
class Collider : public Component {
  public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    const std::string& tag() const;
    bool compareTag(std::string_view t) const { return tag() == t; }
    // The body this collider is part of (or rides on, for a trigger), or null for static
    // geometry. Known once the world has taken the collider in (at the next step or sync).
    Rigidbody* attachedRigidbody() const;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // The Bullet shape for this collider at world scale `scale`, centred at its own origin.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
    // What is wrong with the shape fields (the shape is then made as close as it can be), or empty.
    virtual std::string problem() const;

  protected:
    // A shape field changed: the world rebuilds what the collider is part of.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    Vec3 center_{0.f};
    bool isTrigger_ = false;
    std::unique_ptr<detail::ColliderState> state_;
};

// A box of `size` (full edge lengths) around `center`, in the object's local space.
class BoxCollider final : public Collider {
  public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);
    void reflect(FieldVisitor& v) override;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    std::string problem() const override;

  private:
    Vec3 size_{1.f};
};

// A sphere; the largest scale component scales the radius.
class SphereCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    void reflect(FieldVisitor& v) override;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    std::string problem() const override;

  private:
    float radius_ = 0.5f;
};

// A capsule along local axis `direction` (0 X, 1 Y, 2 Z); `height` is the whole length, caps
// included.
class CapsuleCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);
    void reflect(FieldVisitor& v) override;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    std::string problem() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
