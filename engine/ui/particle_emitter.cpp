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
    CP_FIELD(v, playOnStart);
    CP_FIELD(v, sprite);
}

void ParticleEmitter::start() {
    if (playOnStart) Burst();
}

void ParticleEmitter::Burst() {
    if (!seeded_) {
        sim_.reseed(static_cast<std::uint32_t>(seed));
        seeded_ = true;
    }
    sim_.burst(settings, Vec3(0.f));
}

void ParticleEmitter::update() { sim_.step(settings, static_cast<float>(engine().time().deltaTime)); }

void ParticleEmitter::addItems(const UiRect& rect, const UiRect& clip, Color tint, std::vector<UiDrawItem>& out) const {
    if (sim_.particles().empty()) return;
    // The pivot on screen (y down) and the element's units in pixels.
    Vec2 pivot(0.5f), scale(1.f);
    if (const auto* rt = gameObject().getComponent<RectTransform>()) {
        pivot = rt->pivot;
        scale = rt->worldScale();
    }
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
        if (!(alpha > 0.f)) continue;
        // The tumble shows as the rectangle narrowing and widening again.
        const float flip = std::max(0.15f, std::abs(std::cos(p.flip)));
        UiParticle q;
        q.centre = origin + Vec2(p.position.x * scale.x, -p.position.y * scale.y);
        q.size = Vec2(p.size.x * std::abs(scale.x), p.size.y * flip * std::abs(scale.y));
        q.rotation = -p.angle;
        q.color = Color(Vec3(p.colour) * Vec3(tint), alpha);
        item.particles.push_back(q);
    }
    if (!item.particles.empty()) out.push_back(std::move(item));
}

}  // namespace engine
