#include "packages/vehicles/world_edge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/types.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicles/vehicle_scene.h"

namespace vehicles {

void WorldEdge::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, boundsMin);
    CP_FIELD(v, boundsMax);
    CP_FIELD(v, groundEdgeX);
    CP_FIELD(v, seaMargin);
    CP_FIELD(v, turnBack);
    CP_FIELD(v, warnDistance);
}

bool WorldEdge::flies(const engine::GameObject& vehicle) {
    if (!vehicle.engine()) return false;
    const auto& types = vehicle.engine()->types();
    for (const auto& c : vehicle.components())
        if (c && types.nameOf(*c) == "HelicopterController") return true;
    return false;
}

void WorldEdge::fixedUpdate() {
    warning_ = false;
    engine::GameObject* v = engine().service<VehicleScene>().activePlayerVehicle();
    if (!v) return;
    auto* body = v->getComponent<engine::Rigidbody>();
    engine::Transform& t = v->transform();
    engine::Vec3 p = t.position();
    // Which kind the player's vehicle is changes only with the vehicle: asked once for each.
    if (flyingFor_.get() != v) {
        flyingFor_ = engine::Ref<engine::GameObject>(v);
        flying_ = flies(*v);
    }
    const bool flying = flying_;
    const float lo[2] = {boundsMin.x, boundsMin.z};
    const float hi[2] = {flying ? boundsMax.x : std::min(boundsMax.x, groundEdgeX), boundsMax.z};
    const float dt = static_cast<float>(engine().time().fixedDeltaTime);
    engine::Vec3 vel = body ? body->velocity() : engine::Vec3(0.f);
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
        float& x = axis == 0 ? p.x : p.z;
        float& speed = axis == 0 ? vel.x : vel.z;
        const float inside = std::min(x - lo[axis], hi[axis] - x);
        if (inside < warnDistance) warning_ = true;
        const float past = std::max(lo[axis] - x, x - hi[axis]);  // metres beyond, if positive
        if (past <= 0) continue;
        moved = true;
        const float home = x < lo[axis] ? 1.f : -1.f;  // the way back in along this axis
        if (!flying) {
            // The barrier: back on the edge, the outward part of the motion gone.
            x = x < lo[axis] ? lo[axis] : hi[axis];
            if (speed * home < 0) speed = 0;
            continue;
        }
        // Over the sea: pushed home the harder the further out, and never past the margin.
        speed += home * turnBack * past * dt;
        if (past >= seaMargin) {
            x = x < lo[axis] ? lo[axis] - seaMargin : hi[axis] + seaMargin;
            if (speed * home < 0) speed = 0;
        }
    }
    if (!moved) return;
    t.setPosition(p);
    if (body) body->setVelocity(vel);
}

}  // namespace vehicles
