#pragma once
// Rays a vehicle casts at the ground: they see static geometry and other bodies, never the
// vehicle's own colliders nor trigger zones; boxes (the ground, kerbs, ramps) are hit exactly.
#include <optional>

#include "engine/physics/physics_world.h"

namespace vehicles {

using GroundHit = engine::SegmentHit;

// First hit from `origin` along the unit vector `direction` within `length` metres.
inline std::optional<GroundHit> probeGround(engine::PhysicsWorld& world, const engine::Rigidbody& self,
                                            engine::Vec3 origin, engine::Vec3 direction, float length) {
    return world.castSegment(origin, origin + direction * length, &self);
}

}  // namespace vehicles
