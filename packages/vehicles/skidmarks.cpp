/*
 * Turns the contact points of sliding tyres into line streaks drawn from a bounded pool. A tyre
 * passes the id it got last time to AddSkidMark(), which extends that streak or takes another from
 * startMark(), and keeps the id returned. The pool grows up to maxMarks and is then reused in a
 * ring through next_. Ids only count up, so a tyre whose streak was taken over finds no match and
 * starts anew.
 */
#include "packages/vehicles/skidmarks.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/line_renderer.h"

namespace vehicles {

namespace {
// Metres between two points of a tyre beyond which they belong to different streaks.
constexpr float kGap = 3.f;
}  // namespace

void Skidmarks::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, maxMarks);
    CP_FIELD(v, pointsPerMark);
    CP_FIELD(v, width);
    CP_FIELD(v, spacing);
    CP_FIELD(v, colour);
}

Skidmarks::Mark* Skidmarks::slotFor(MarkId id) {
    if (id == 0) return nullptr;
    for (Mark& m : marks_)
        if (m.id == id && m.line.alive()) return &m;
    return nullptr;
}

Skidmarks::Mark& Skidmarks::startMark() {
    // A maxMarks of 0 or less still leaves one streak, which keeps the modulo below from dividing
    // by zero.
    const std::size_t cap = static_cast<std::size_t>(std::max(1, maxMarks));
    if (marks_.size() < cap) {
        engine::GameObject& o = engine().createObject("Skidmark", &gameObject());
        auto& line = o.addComponent<engine::LineRenderer>();
        line.setWidth(width);
        line.setColour(colour);
        line.setUseWorldSpace(true);
        line.setFlat(true);
        marks_.push_back({engine::Ref<engine::LineRenderer>(&line), 0});
        // Reaches 0 when the pool fills, so reuse begins with the oldest: with a cap of 3 it goes
        // 1, 2, 0.
        next_ = marks_.size() % cap;
        Mark& m = marks_.back();
        m.id = nextId_++;
        return m;
    }
    // The oldest streak goes.
    Mark& m = marks_[next_ % marks_.size()];
    next_ = (next_ + 1) % marks_.size();
    if (!m.line.alive()) {
        engine::GameObject& o = engine().createObject("Skidmark", &gameObject());
        m.line = engine::Ref<engine::LineRenderer>(&o.addComponent<engine::LineRenderer>());
        m.line->setWidth(width);
        m.line->setColour(colour);
        m.line->setFlat(true);
    }
    m.line->setPositionCount(0);
    m.id = nextId_++;
    return m;
}

Skidmarks::MarkId Skidmarks::AddSkidMark(MarkId id, engine::Vec3 point) {
    Mark* m = slotFor(id);
    // A jump (a teleport, a wheel off the ground and back) starts a new streak.
    if (m && m->line->positionCount() > 0 &&
        glm::distance(m->line->position(m->line->positionCount() - 1), point) > kGap)
        m = nullptr;
    if (m) {
        engine::LineRenderer& line = *m->line;
        const int n = line.positionCount();
        // Too close to add a point; the tyre keeps its id and the distance builds up from the same
        // last point.
        if (n > 0 && glm::distance(line.position(n - 1), point) < spacing) return id;
        if (n >= std::max(2, pointsPerMark)) {
            // A full streak: carry on in a fresh one from its last point.
            const engine::Vec3 last = line.position(n - 1);
            m = &startMark();
            m->line->setPositionCount(1);
            m->line->setPosition(0, last);
        }
    } else {
        m = &startMark();
    }
    engine::LineRenderer& line = *m->line;
    line.setPositionCount(line.positionCount() + 1);
    line.setPosition(line.positionCount() - 1, point);
    return m->id;
}

void Skidmarks::CleanSkidmarks() {
    for (Mark& m : marks_) {
        if (m.line.alive()) m.line->setPositionCount(0);
        // nextId_ is not reset, so an id a tyre still holds cannot match a later streak.
        m.id = 0;
    }
}

int Skidmarks::segmentCount() const {
    int n = 0;
    for (const Mark& m : marks_)
        if (m.line.alive()) n += std::max(0, m.line->positionCount() - 1);
    return n;
}

}  // namespace vehicles
