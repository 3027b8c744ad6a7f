#pragma once
// Rays a vehicle casts at the ground: they see static geometry and other bodies, never the
// vehicle's own colliders nor trigger zones.
#include <optional>

#include "engine/core/math.h"

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace vehicles {

struct GroundHit {
    engine::Vec3 point{0.f};
    engine::Vec3 normal{0.f, 1.f, 0.f};
    float distance = 0;
};

// First hit from `origin` along the unit vector `direction` within `length` metres.
std::optional<GroundHit> probeGround(engine::PhysicsWorld& world, const engine::Rigidbody& self,
                                     engine::Vec3 origin, engine::Vec3 direction, float length);

}  // namespace vehicles
