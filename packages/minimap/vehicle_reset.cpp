/*
 * Brings the player's vehicle back to a usable place, either at once or at the middle of a short
 * fade. The key or a caller starts the fade, the frame update runs its clock, and halfway through
 * the move is made once. The move picks the air or the road by whether the vehicle has a
 * helicopter controller, and both ways end in the same placing step. The fixed update separately
 * remembers where the current vehicle started, which the air reset uses, and times how long it has
 * stood with the throttle held.
 */
#include "packages/minimap/vehicle_reset.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/key_bindings.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/helicopter/ring_sequence.h"
#include "packages/minimap/route.h"
#include "packages/traffic/road_network.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/player_input.h"
#include "packages/vehicles/vehicle_scene.h"

namespace minimap {

namespace {

// Zones a reset must not land in: finishing, parking or loading there would end a stage.
constexpr const char* kBlockedTags[] = {"Levelcomplete", "Finish", "Parked", "LevelFail"};
// Metres kept from such a zone's box, and the step back along the road while searching.
constexpr float kZoneClearance = 4;
constexpr float kStepBack = 8;

// Heading of `v` on the ground plane, at unit length. A vector that is zero or points straight up
// or down has none, so it gives +Z instead of a division by zero.
engine::Vec3 flat(engine::Vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-4f ? v / l : engine::Vec3(0.f, 0.f, 1.f);
}

}  // namespace

void VehicleReset::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, hoverHeight);
    CP_FIELD(v, stuckSeconds);
    CP_FIELD(v, stuckKmh);
    CP_FIELD(v, fadeSeconds);
}

std::string VehicleReset::hintText() const {
    const auto& keys = engine().service<engine::KeyBindings>();
    return "Press " + keys.prompt(engine::KeyBindings::VehicleReset) + " to reset";
}

// Only the press itself asks for a reset: holding the key on through the end of a fade does not
// start another.
void VehicleReset::update() {
    const bool held = engine().service<engine::KeyBindings>().held(engine::KeyBindings::VehicleReset);
    if (held && !keyWasHeld_) ResetVehicle();
    keyWasHeld_ = held;
    if (!fading()) return;
    fadeTime_ += static_cast<float>(engine().time().deltaTime);
    // With a fade of 0.3 s the move comes on the first frame at or past 0.15 s. This stands before
    // the end check below, so a single frame longer than the whole fade still makes the move.
    if (!moved_ && fadeTime_ >= 0.5f * fadeSeconds) {
        moved_ = true;
        Reset();
    }
    if (fadeTime_ >= fadeSeconds) fadeTime_ = -1;
}

// With no active player vehicle no fade starts, so the screen does not darken for nothing.
void VehicleReset::ResetVehicle() {
    if (fading() || !engine().service<vehicles::VehicleScene>().activePlayerVehicle()) return;
    fadeTime_ = 0;
    moved_ = false;
    // A fade of no length moves at once.
    if (fadeSeconds <= 0) {
        fadeTime_ = -1;
        Reset();
    }
}

float VehicleReset::fadeAlpha() const {
    if (!fading() || fadeSeconds <= 0) return 0.f;
    const float half = 0.5f * fadeSeconds;
    // A triangle over the fade: for 0.3 s it is 0 at the start, 0.5 at 0.075 s, 1 at 0.15 s and 0
    // again at the end.
    return std::clamp(1.f - std::fabs(fadeTime_ - half) / half, 0.f, 1.f);
}

void VehicleReset::fixedUpdate() {
    engine::GameObject* v = engine().service<vehicles::VehicleScene>().activePlayerVehicle();
    if (!v) {
        stuckFor_ = 0;
        return;
    }
    // Steps without a vehicle leave the remembered one alone, so the same vehicle coming back
    // keeps its first start. Changing to another and back records a new start where it then
    // stands.
    if (seen_.get() != v) {
        // A new player vehicle: where it starts is where a helicopter comes back to first.
        seen_ = engine::Ref<engine::GameObject>(v);
        start_ = v->transform().position();
        startFacing_ = flat(v->transform().forward());
        stuckFor_ = 0;
    }
    const auto* body = v->getComponent<engine::Rigidbody>();
    const float kmh = body ? glm::length(body->velocity()) * 3.6f : 0.f;
    const bool pressing = engine().service<vehicles::PlayerInput>().drive().throttle > 0.f;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime);
    // The time must be unbroken: one step at or above the speed limit, or with the throttle
    // released, starts it from zero. Helicopters are left out, since hovering on the spot is
    // normal for them.
    stuckFor_ = (kmh < stuckKmh && pressing && !v->getComponent<helicopter::HelicopterController>())
                    ? stuckFor_ + dt
                    : 0.f;
}

// Moves at once without touching the fade, and clears the stuck time even if no place is found.
bool VehicleReset::Reset() {
    engine::GameObject* v = engine().service<vehicles::VehicleScene>().activePlayerVehicle();
    if (!v) return false;
    stuckFor_ = 0;
    return v->getComponent<helicopter::HelicopterController>() ? resetInAir(*v) : resetOnRoad(*v);
}

bool VehicleReset::resetInAir(engine::GameObject& v) {
    // The remembered start belongs to the vehicle last seen by the fixed update. If that is not
    // this one, it goes up from where it is now.
    engine::Vec3 at = seen_.get() == &v ? start_ : v.transform().position();
    engine::Vec3 facing = seen_.get() == &v ? startFacing_ : flat(v.transform().forward());
    if (auto* rings = engine().findObjectOfType<helicopter::RingSequence>()) {
        // Index of the last ring passed. With 5 rings and `armed` at 3 it is 2, facing ring 3;
        // with `armed` at 0 it is -1 and the start is kept. The cap keeps the index inside the
        // list once `armed` reaches its size.
        const int passed = std::min(rings->armed, static_cast<int>(rings->rings.size())) - 1;
        if (passed >= 0)
            if (engine::GameObject* ring = rings->rings[static_cast<std::size_t>(passed)].get()) {
                at = ring->transform().position();
                // Facing on to the next ring, if there is one.
                if (passed + 1 < static_cast<int>(rings->rings.size()))
                    if (engine::GameObject* next = rings->rings[static_cast<std::size_t>(passed + 1)].get())
                        facing = flat(next->transform().position() - at);
            }
    }
    placeAtRest(v, at + engine::Vec3(0.f, hoverHeight, 0.f), facing);
    return true;
}

bool VehicleReset::resetOnRoad(engine::GameObject& v) {
    const engine::Vec3 here = v.transform().position();
    // Along the active route from its nearest point, else along the nearest lane.
    if (Route* route = activeRoute(engine())) {
        const RoutePath& path = route->path();
        // From a progress of 20 m it tries 20, 12 and 4 m. If all of them are blocked, the search
        // goes on along the nearest lane below.
        for (float s = path.progress(); s >= 0.f; s -= kStepBack) {
            const engine::Vec3 p = path.pointAt(s);
            if (inBlockedZone(p)) continue;
            placeAtRest(v, p, path.directionAt(s));
            return true;
        }
    }
    const auto* network = gameObject().getComponent<traffic::RoadNetwork>();
    if (!network || !network->graph || network->graph->lanes().empty()) return false;
    const traffic::RoadGraph& graph = *network->graph;
    const traffic::LanePoint near = graph.nearest(here);
    if (near.lane < 0) return false;
    for (float s = near.along; s >= 0.f; s -= kStepBack) {
        const engine::Vec3 p = graph.pointAt(near.lane, s);
        if (inBlockedZone(p)) continue;
        // The heading is taken across about 4 m of lane, from 2 m behind to 2 m ahead, so one
        // short bend does not decide it. Near the lane's start the rear point is held at 0.
        const engine::Vec3 ahead =
            graph.pointAt(near.lane, s + 2.f) - graph.pointAt(near.lane, std::max(0.f, s - 2.f));
        placeAtRest(v, p, ahead);
        return true;
    }
    return false;
}

bool VehicleReset::inBlockedZone(engine::Vec3 p) const {
    for (const char* tag : kBlockedTags)
        for (engine::GameObject* zone : engine().findAllWithTag(tag)) {
            // A zone that is switched off does not block, nor does one without a box collider.
            if (!zone->activeInHierarchy()) continue;
            const auto* box = zone->getComponent<engine::BoxCollider>();
            if (!box) continue;
            // Inside the zone's own box, grown by the clearance: a circle round its centre took
            // the sea's fail zone, under the whole city, for one a reset could never leave.
            const engine::Vec3 scale =
                glm::max(glm::abs(zone->transform().lossyScale()), engine::Vec3(1e-4f));
            const engine::Vec3 local = zone->transform().inverseTransformPoint(p) - box->center();
            // The test is done in the zone's own space, so the clearance is divided by its scale
            // to stay in metres. With a scale of 2 and a box 10 wide, the reach is 5 + 4 / 2 = 7
            // local units, or 14 m in the world. Upwards and downwards the clearance is only 1 m.
            const engine::Vec3 reach =
                0.5f * box->size() + engine::Vec3(kZoneClearance, 1.f, kZoneClearance) / scale;
            if (glm::all(glm::lessThan(glm::abs(local), reach))) return true;
        }
    return false;
}

void VehicleReset::placeAtRest(engine::GameObject& v, engine::Vec3 at, engine::Vec3 facing) {
    auto& physics = v.engine()->service<engine::PhysicsWorld>();
    auto* body = v.getComponent<engine::Rigidbody>();
    // On the ground under the point (past the vehicle's own body), a hand above it.
    engine::Vec3 from = at + engine::Vec3(0.f, 3.f, 0.f);
    // The ray starts 3 m up and reaches 17 m below the point. When it meets the vehicle itself, it
    // starts again a centimetre under that hit, up to six rays in all.
    for (int tries = 0; tries < 6; ++tries) {
        const auto hit = physics.raycast(from, engine::Vec3(0.f, -1.f, 0.f), 20.f);
        if (!hit) break;
        if (hit->rigidbody == body) {
            from = hit->point + engine::Vec3(0.f, -0.01f, 0.f);
            continue;
        }
        // The point is only ever raised, never lowered, so a helicopter keeps its hover height
        // above the ground.
        if (at.y < hit->point.y + 0.15f) at.y = hit->point.y + 0.15f;
        break;
    }
    v.transform().setRotation(engine::lookRotation(flat(facing)));
    v.transform().setPosition(at);
    if (body) {
        // Without this the vehicle would carry its old speed and spin on from the new place.
        body->setVelocity(engine::Vec3(0.f));
        body->setAngularVelocity(engine::Vec3(0.f));
    }
    if (auto* car = v.getComponent<vehicles::CarController>()) car->settle();
}

}  // namespace minimap
