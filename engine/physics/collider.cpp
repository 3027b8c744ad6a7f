/*
 * Holds the settings of box, sphere and capsule colliders and builds Bullet shapes from them at a
 * given world scale. Enabling or disabling a collider adds it to or takes it from the
 * PhysicsWorld. A shape setter stores its value and calls shapeChanged, which queues the collider
 * there; the world calls makeShape later, so the new value reaches Bullet at the next sync, not
 * inside the setter. problem only describes bad values, while makeShape still builds a shape from
 * them.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Smallest extent a shape gets, metres: degenerate sizes from content stay usable.
constexpr float kMinExtent = 1e-3f;

// Sizes lose their sign and get a floor: -2 gives 2, while 0, NaN and infinity give 0.001.
float extent(float v) {
    return std::isfinite(v) ? std::max(std::fabs(v), kMinExtent) : kMinExtent;
}

float maxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

// Constructor and destructor are defined here because the header only declares ColliderState, and
// the unique_ptr to it needs the full type.
Collider::Collider() = default;

// A copy takes the shape settings, never the Bullet objects.
Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), isTrigger_(other.isTrigger_) {}

Collider::~Collider() = default;

namespace {
bool positive(float v) {
    return std::isfinite(v) && v > 0.f;
}
}  // namespace

// An empty string means no problem. The derived versions check their own fields first and end
// here, so one message comes back even when several fields are bad.
std::string Collider::problem() const {
    if (!std::isfinite(center_.x) || !std::isfinite(center_.y) || !std::isfinite(center_.z))
        return "center is not a finite point";
    return {};
}

std::string BoxCollider::problem() const {
    if (!positive(size_.x) || !positive(size_.y) || !positive(size_.z)) return "size must be positive";
    return Collider::problem();
}

std::string SphereCollider::problem() const {
    if (!positive(radius_)) return "radius must be positive";
    return Collider::problem();
}

std::string CapsuleCollider::problem() const {
    if (!positive(radius_) || !positive(height_)) return "radius and height must be positive";
    if (direction_ < 0 || direction_ > 2) return "direction must be 0 (X), 1 (Y) or 2 (Z)";
    return Collider::problem();
}

const std::string& Collider::tag() const {
    static const std::string none;
    return owner() ? owner()->tag() : none;
}

Rigidbody* Collider::attachedRigidbody() const {
    // The state is made when the collider first joins the world, so it is null before that.
    return state_ ? state_->body : nullptr;
}

void Collider::reflect(FieldVisitor& v) {
    Component::reflect(v);
    CP_FIELD(v, center_);
    CP_FIELD(v, isTrigger_);
}

void Collider::onEnable() {
    engine().service<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    if (auto* w = engine().findService<PhysicsWorld>()) w->removeCollider(*this);
}

// A collider outside the world needs no notice, since its shape is made from the current fields
// when it joins.
void Collider::shapeChanged() {
    if (state_ && state_->id && owner() && owner()->engine())
        if (auto* w = engine().findService<PhysicsWorld>()) w->colliderChanged(*this);
}

void Collider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void Collider::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    shapeChanged();
}

// ---- Box

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    shapeChanged();
}

void BoxCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    CP_FIELD(v, size_);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
    // Size 2 at scale -3 gives an extent of 6 and a half extent of 3, so a mirrored object gets
    // the same box.
    const btVector3 half(extent(size_.x * scale.x) * 0.5f, extent(size_.y * scale.y) * 0.5f,
                         extent(size_.z * scale.z) * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet's box keeps its margin inside the extents: thin boxes need a thinner margin.
    box->setMargin(std::min(box->getMargin(), 0.25f * half[half.minAxis()]));
    return box;
}

// ---- Sphere

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void SphereCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    CP_FIELD(v, radius_);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    // A sphere cannot be stretched along one axis: radius 0.5 at scale (1, -3, 2) becomes 1.5.
    const float s = std::max(maxAbs(scale.x, scale.y), std::fabs(scale.z));
    return std::make_unique<btSphereShape>(extent(radius_ * s));
}

// ---- Capsule

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    shapeChanged();
}

void CapsuleCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    CP_FIELD(v, radius_);
    CP_FIELD(v, height_);
    CP_FIELD(v, direction_);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    // A direction out of range falls back to Y, which also keeps the index into scale valid.
    const int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    const float along = std::fabs(scale[axis]);
    // The modulo picks the two other axes: for axis 1 they are 2 and 0.
    const float across = maxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // At scale 1, radius 0.5 and height 2 leave a cylinder of 1; height 0.8 leaves 0, so the
    // capsule becomes a sphere of radius 0.5.
    const float r = extent(radius_ * across);
    // Bullet's height is the cylinder between the caps.
    const float cylinder = std::max(0.f, extent(height_ * along) - 2.f * r);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace engine
