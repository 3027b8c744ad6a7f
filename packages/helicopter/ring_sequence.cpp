#include "packages/helicopter/ring_sequence.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/helicopter/ring.h"

namespace helicopter {

void RingSequence::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, rings);
    CP_FIELD(v, guidanceArrow);
    CP_FIELD(v, finalTarget);
    CP_FIELD(v, follow);
    CP_FIELD(v, arrowHeight);
    CP_FIELD(v, arrivedRadius);
    CP_FIELD(v, armed);
}

void RingSequence::start() {
    for (auto& r : rings) {
        engine::GameObject* o = r.get();
        if (!o) continue;
        // Only the armed ring is active, so only it can fire.
        if (Ring* ring = o->getComponent<Ring>())
            ring->CheckpointActivated.add(*this, &RingSequence::ringPassed);
    }
    arm(armed);
}

void RingSequence::ringPassed() {
    if (finished()) return;
    arm(armed + 1);
}

void RingSequence::arm(int index) {
    armed = std::max(0, std::min(index, static_cast<int>(rings.size())));
    for (int i = 0; i < static_cast<int>(rings.size()); ++i)
        if (engine::GameObject* o = rings[static_cast<std::size_t>(i)].get()) o->setActive(i == armed);
    // A finish held back until the course is flown goes live with the last ring.
    if (finished())
        if (engine::GameObject* f = finalTarget.get()) f->setActive(true);
}

engine::GameObject* RingSequence::followed() const {
    if (engine::GameObject* f = follow.get()) return f;
    if (auto* heli = engine().findObjectOfType<HelicopterController>()) return &heli->gameObject();
    return nullptr;
}

void RingSequence::lateUpdate() {
    engine::GameObject* arrow = guidanceArrow.get();
    if (!arrow) return;
    engine::GameObject* target =
        finished() ? finalTarget.get() : rings[static_cast<std::size_t>(armed)].get();
    engine::GameObject* over = followed();
    engine::Vec3 from(0.f), dir(0.f);
    float flat = 0;
    if (target && over) {
        from = over->transform().position() + engine::Vec3(0, arrowHeight, 0);
        dir = target->transform().position() - from;
        flat = glm::length(engine::Vec2(dir.x, dir.z));
    }
    // Over the landing target there is nothing left to point at.
    const bool show = target && over && (!finished() || flat > arrivedRadius);
    if (arrow->activeSelf() != show) arrow->setActive(show);
    if (!show) return;
    // A compass more than a pointer: it turns freely but tips up or down only a little, so it
    // stays readable from the chase camera.
    dir.y = std::clamp(dir.y, -0.35f * flat, 0.35f * flat);
    arrow->transform().setPosition(from);
    if (flat > 1e-3f) arrow->transform().setRotation(engine::lookRotation(glm::normalize(dir)));
}

}  // namespace helicopter
