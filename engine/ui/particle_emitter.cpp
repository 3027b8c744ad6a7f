/*
 * Runs a particle simulation on a UI element and turns its live particles into a single draw item.
 * Enabling sets a number of bursts and a countdown; each update first steps the simulation and
 * then fires the bursts that are due, so new particles do not move until the next update. The
 * simulation works in the element's units with y up, and only addItems converts to screen pixels
 * with y down. Disabling drops both the particles and the bursts still to come.
 */
#include "engine/ui/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ParticleEmitter::reflect(FieldVisitor& v) {
    ItemGraphic::reflect(v);
    ParticleSettings& s = settings;
    field(v, "burstCount", s.burstCount);
    field(v, "lifetime", s.lifetime);
    field(v, "lifetimeJitter", s.lifetimeJitter);
    field(v, "speed", s.speed);
    field(v, "speedJitter", s.speedJitter);
    field(v, "direction", s.direction);
    field(v, "spread", s.spread);
    field(v, "gravity", s.gravity);
    field(v, "drag", s.drag);
    field(v, "size", s.size);
    field(v, "sizeJitter", s.sizeJitter);
    field(v, "spin", s.spin);
    field(v, "tumble", s.tumble);
    field(v, "colours", s.colours);
    CP_FIELD(v, seed);
    CP_FIELD(v, playOnEnable);
    CP_FIELD(v, bursts);
    CP_FIELD(v, burstInterval);
    CP_FIELD(v, delay);
    CP_FIELD(v, burstOffsets);
    CP_FIELD(v, sprite);
}

void ParticleEmitter::onDisable() {
    sim_.clear();
    // Otherwise an emitter enabled again with playOnEnable turned off would carry on with the old
    // bursts.
    burstsLeft_ = 0;
}

void ParticleEmitter::onEnable() {
    if (!playOnEnable) return;
    burstsDone_ = 0;
    burstsLeft_ = std::max(0, bursts);
    nextBurst_ = std::max(0.f, delay);
    playDue();
}

void ParticleEmitter::Burst() {
    burstAt(Vec2(0.f));
}

void ParticleEmitter::burstAt(Vec2 offset) {
    // The seed is read at the first burst only; changing it later, or disabling and enabling
    // again, does not reseed.
    if (!seeded_) {
        sim_.reseed(static_cast<std::uint32_t>(seed));
        seeded_ = true;
    }
    sim_.burst(settings, Vec3(offset, 0.f));
}

void ParticleEmitter::update() {
    const float dt = static_cast<float>(engine().time().deltaTime);
    sim_.step(settings, dt);
    nextBurst_ -= dt;
    playDue();
}

// The bursts of a start, each on its own game-time beat.
void ParticleEmitter::playDue() {
    // Adding the interval keeps the overshoot, so beats do not drift and a long frame catches up:
    // at -0.25 with an interval of 0.2 it fires, goes to -0.05, fires again and waits 0.15.
    while (burstsLeft_ > 0 && nextBurst_ <= 0) {
        const Vec2 at = burstOffsets.empty()
                            ? Vec2(0.f)
                            : burstOffsets[static_cast<std::size_t>(burstsDone_) % burstOffsets.size()];
        burstAt(at);
        ++burstsDone_;
        --burstsLeft_;
        nextBurst_ += std::max(0.f, burstInterval);
        // With no interval, all the remaining bursts go off in this one call.
        if (burstInterval <= 0) nextBurst_ = 0;
    }
}

void ParticleEmitter::addItems(const UiRect& rect, const UiRect& clip, Color tint,
                               std::vector<UiDrawItem>& out) const {
    if (sim_.particles().empty()) return;
    // The pivot on screen (y down) and the element's units in pixels.
    Vec2 pivot(0.5f), scale(1.f);
    if (const auto* rt = gameObject().getComponent<RectTransform>()) {
        pivot = rt->pivot;
        scale = rt->worldScale();
    }
    // The pivot counts from the bottom, the rectangle from the top: y from 100 to 300 with pivot.y
    // 0.25 gives 250.
    const Vec2 origin(rect.min.x + pivot.x * rect.width(), rect.max.y - pivot.y * rect.height());
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Particles;
    item.rect = rect;
    item.clip = clip;
    item.color = tint;
    item.sprite = sprite.shared();
    item.object = gameObject().name();
    item.particles.reserve(sim_.alive());
    for (const Particle& p : sim_.particles()) {
        const float alpha = tint.a * p.colour.a * p.fade();
        // Written this way round, the test also drops a NaN alpha.
        if (!(alpha > 0.f)) continue;
        // The tumble shows as the rectangle narrowing and widening again.
        const float flip = std::max(0.15f, std::abs(std::cos(p.flip)));
        UiParticle q;
        q.centre = origin + Vec2(p.position.x * scale.x, -p.position.y * scale.y);
        q.size = Vec2(p.size.x * std::abs(scale.x), p.size.y * flip * std::abs(scale.y));
        // Negated because turning the y axis over reverses the sense of rotation.
        q.rotation = -p.angle;
        q.color = Color(Vec3(p.colour) * Vec3(tint), alpha);
        item.particles.push_back(q);
    }
    if (!item.particles.empty()) out.push_back(std::move(item));
}

}  // namespace engine
