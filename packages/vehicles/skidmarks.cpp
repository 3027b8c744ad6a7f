#include "packages/vehicles/skidmarks.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

namespace vehicles {

namespace {
// Tyres drawing at once, at most (a handful of cars, a few tyres each).
constexpr std::size_t kMarks = 64;
// A jump this long between two points is a new mark, not a quad across the gap (metres).
constexpr float kGap = 3.f;
}  // namespace

void Skidmarks::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, maxSegments);
    CP_FIELD(v, width);
    CP_FIELD(v, spacing);
    CP_FIELD(v, colour);
}

Skidmarks::MarkId Skidmarks::AddSkidMark(MarkId id, engine::Vec3 point) {
    auto it = std::find_if(marks_.begin(), marks_.end(), [id](const Mark& m) { return id != 0 && m.id == id; });
    if (it == marks_.end()) {
        if (marks_.size() >= kMarks) marks_.erase(marks_.begin());
        marks_.push_back({nextId_++, point});
        return marks_.back().id;
    }
    const float d = glm::distance(it->last, point);
    if (d < spacing) return id;
    if (d <= kGap) placeSegment(it->last, point);
    it->last = point;
    return id;
}

void Skidmarks::placeSegment(engine::Vec3 a, engine::Vec3 b) {
    // Slots are used in turn, so when all are taken the next one is the oldest.
    const std::size_t cap = static_cast<std::size_t>(std::max(1, maxSegments));
    const std::size_t slot = next_ % cap;
    next_ = (slot + 1) % cap;
    if (slot >= segments_.size()) segments_.resize(slot + 1);
    engine::GameObject* o = segments_[slot].get();
    if (!o) {
        o = &engine().createObject("Skidmark", &gameObject());
        auto& r = o->addComponent<engine::MeshRenderer>();
        r.setMesh("cube");
        r.setColour(colour);
        segments_[slot] = engine::Ref<engine::GameObject>(o);
    }
    o->setActive(true);
    const engine::Vec3 along = b - a;
    engine::Transform& t = o->transform();
    t.setPosition((a + b) * 0.5f);
    t.setRotation(engine::lookRotation(glm::normalize(along)));
    // A hair longer than the stretch, so the quads of a mark meet without a seam.
    t.setLocalScale({width, 0.015f, glm::length(along) + width * 0.3f});
}

void Skidmarks::CleanSkidmarks() {
    for (auto& s : segments_)
        if (engine::GameObject* o = s.get()) o->setActive(false);
    next_ = 0;
    marks_.clear();
}

int Skidmarks::segmentCount() const {
    int n = 0;
    for (const auto& s : segments_)
        if (const engine::GameObject* o = s.get(); o && o->activeSelf()) ++n;
    return n;
}

}  // namespace vehicles
