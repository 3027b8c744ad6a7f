#pragma once
// Bullet-side state of the physics components; only the physics sources include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;

namespace detail {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// What a Bullet object stands for (its user index); the user pointer is the component.
enum ObjectKind : int { KindNone = 0, KindBody = 1, KindStatic = 2, KindTrigger = 3 };

// A world pose as game code sees it, to notice when game code has moved an object.
struct Pose {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    bool operator==(const Pose&) const = default;
};

// No Transform has this world version, so a fresh state always compares its pose.
inline constexpr std::uint64_t kNeverSeen = ~std::uint64_t{0};

struct BodyState {
    std::uint64_t id = 0;  // non-zero while in the world; a new id each time it joins
    bool dirty = false;    // queued for a rebuild of shape and settings
    bool inWorld = false;
    Pose pose;  // pose last read from or written to the Transform
    // The Transform's world version when `pose` was last compared, and Bullet's pose as last
    // set or copied out: a body both of whose sides still match needs no copy either way.
    std::uint64_t seen = kNeverSeen;
    btTransform placed = btTransform::getIdentity();
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    btEmptyShape emptyShape;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> solids;  // compound children, in order; index = child index
};

struct ColliderState {
    std::uint64_t id = 0;             // non-zero while enabled; a new id each time it joins
    bool pending = false;             // its place in the world is to be made again
    Rigidbody* body = nullptr;        // the body it is part of or rides on
    Pose pose;                        // pose of its object last applied to `object`
    std::uint64_t seen = kNeverSeen;  // the object's world version when `pose` was last compared
    bool awake = false;               // a trigger kept awake for the step after a move
    // A static or trigger collider has its own object; a body's solid collider has none.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
};

}  // namespace detail
}  // namespace engine
