/*
 * Throws a burst of short-lived sparks when the body loses more speed in a physics step than the
 * set threshold. Each physics step hands the body's velocity and position to the blow detector; a
 * hard enough blow is traced along the lost velocity to a contact point, where new sparks join a
 * shared list. Each frame then moves and ages that list and drops the expired sparks. The rest are
 * drawn with pooled cube objects matched by index, so a cube belongs to no particular spark.
 */
#include "packages/vehicles/impact_sparks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

namespace vehicles {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kDrag = 2.f;   // share of the speed lost a second
constexpr float kReach = 4.f;  // metres from the body's centre searched for what it struck
constexpr std::size_t kMostSparks = 64;
}  // namespace

void ImpactSparks::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, hardHitSpeed);
    CP_FIELD(v, sparksPerHit);
    CP_FIELD(v, lifetime);
    CP_FIELD(v, throwSpeed);
    CP_FIELD(v, size);
    CP_FIELD(v, colour);
    CP_FIELD(v, glow);
}

float ImpactSparks::unit() {
    // The multiply and add wrap round as unsigned arithmetic. With 32-bit state the shift leaves
    // 24 bits, which a float holds exactly, so the result can be 0 but never reaches 1.
    random_ = random_ * 1664525u + 1013904223u;
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ImpactSparks::fixedUpdate() {
    const auto* rb = gameObject().getComponent<engine::Rigidbody>();
    if (!rb) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime);
    const StepBlow::Step blow = blow_.step(rb->velocity(), gameObject().transform().position(), dt);
    // Put somewhere by game code (a reset, a teleport) and stopped there: no blow.
    if (blow.measured && !blow.movedByCode && glm::length(blow.lost) > hardHitSpeed) {
        // The lost velocity points the way the body was moving, so this is the direction towards
        // the obstacle.
        const engine::Vec3 into = glm::normalize(blow.lost);
        burst(contactAlong(into), into);
    }
}

engine::Vec3 ImpactSparks::contactAlong(engine::Vec3 dir) const {
    const engine::Vec3 centre = gameObject().transform().position() + engine::Vec3(0.f, 0.5f, 0.f);
    auto& world = engine().service<engine::PhysicsWorld>();
    const auto* rb = gameObject().getComponent<engine::Rigidbody>();
    if (auto hit = world.castSegment(centre, centre + dir * kReach, rb)) return hit->point;
    return centre + dir * 2.f;  // nothing in reach (a blow from below): about the body's edge
}

void ImpactSparks::burst(engine::Vec3 at, engine::Vec3 into) {
    ++bursts_;
    lastHit_ = at;
    // Back out of what it struck and up, spread wide.
    const engine::Vec3 back = -into;
    // The cap counts sparks still alive from earlier bursts: with 60 alive and 14 asked for, only
    // 4 are added.
    for (int i = 0; i < sparksPerHit && sparks_.size() < kMostSparks; ++i) {
        // Sideways offsets run from -1 to 1 and the upward one from 0.2 to 1.4, so a level blow
        // always throws its sparks upwards.
        engine::Vec3 d = back + engine::Vec3(unit() * 2.f - 1.f, unit() * 1.2f + 0.2f, unit() * 2.f - 1.f);
        d = glm::normalize(d);
        Spark s;
        s.position = at;
        s.velocity = d * (throwSpeed * (0.5f + unit()));
        s.life = lifetime * (0.67f + 0.67f * unit());
        sparks_.push_back(s);
    }
}

engine::GameObject& ImpactSparks::piece(std::size_t i) {
    if (!holder_.get())
        holder_ = engine::Ref<engine::GameObject>(&engine().createObject("Sparks", &gameObject()));
    // An index past the end appends cubes until it exists; a destroyed cube is replaced in its own
    // slot, keeping the others' indices.
    while (pieces_.size() <= i || !pieces_[i].get()) {
        const std::size_t at = std::min(i, pieces_.size());
        engine::GameObject& o = engine().createObject("Spark", holder_.get());
        auto& r = o.addComponent<engine::MeshRenderer>();
        r.setMesh("cube");
        r.setColour(colour);
        r.setEmission(glow);
        r.setCastShadows(false);
        if (at == pieces_.size())
            pieces_.emplace_back(&o);
        else
            pieces_[at] = engine::Ref<engine::GameObject>(&o);
    }
    return *pieces_[i].get();
}

void ImpactSparks::lateUpdate() {
    const float dt = static_cast<float>(engine().time().deltaTime);
    for (Spark& s : sparks_) {
        s.age += dt;
        s.velocity.y -= kGravity * dt;
        // The clamp matters on a frame longer than half a second, where the factor would turn
        // negative and reverse the flight.
        s.velocity *= std::max(0.f, 1.f - kDrag * dt);
        s.position += s.velocity * dt;
    }
    // Expired sparks go before drawing, so age over life stays below 1 and the scale above 0.3 of
    // full size.
    std::erase_if(sparks_, [](const Spark& s) { return s.age >= s.life; });
    const engine::Quat upright(1.f, 0.f, 0.f, 0.f);
    for (std::size_t i = 0; i < sparks_.size(); ++i) {
        engine::GameObject& o = piece(i);
        const Spark& s = sparks_[i];
        // Shrinking as it dies out, stretched along its flight.
        const float scale = size * (1.f - 0.7f * s.age / s.life);
        o.transform().setPosition(s.position);
        o.transform().setRotation(glm::length(s.velocity) > 0.1f ? engine::lookRotation(s.velocity)
                                                                 : upright);
        o.transform().setLocalScale({scale, scale, scale * 3.f});
        if (!o.activeSelf()) o.setActive(true);
    }
    // Surplus cubes are hidden, not destroyed, ready for the next burst.
    for (std::size_t i = sparks_.size(); i < pieces_.size(); ++i)
        if (engine::GameObject* o = pieces_[i].get(); o && o->activeSelf()) o->setActive(false);
}

}  // namespace vehicles
