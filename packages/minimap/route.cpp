#include "packages/minimap/route.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "packages/minimap/route_graph.h"
#include "packages/traffic/road_network.h"

namespace minimap {

namespace {

constexpr float kInside = 9.f;  // metres from a junction's centre that are in it
// A goal this near, in sight, is driven to straight when the lanes would go a long way round.
constexpr float kPlainSight = 40.f;
constexpr float kRoundAbout = 2.f;

float ground(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

// The part of segment a-b (as fractions 0..1) within `r` of `c` on the ground; empty when
// first > second.
std::pair<float, float> partWithin(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float r) {
    const engine::Vec2 d(b.x - a.x, b.z - a.z), f(a.x - c.x, a.z - c.z);
    const float qa = glm::dot(d, d), qb = 2 * glm::dot(f, d), qc = glm::dot(f, f) - r * r;
    if (qa <= 0) return qc < 0 ? std::pair{0.f, 1.f} : std::pair{1.f, 0.f};
    const float disc = qb * qb - 4 * qa * qc;
    if (disc <= 0) return {1.f, 0.f};
    const float root = std::sqrt(disc);
    return {std::max(0.f, (-qb - root) / (2 * qa)), std::min(1.f, (-qb + root) / (2 * qa))};
}

// Where a vehicle heads on the ground: the way it moves once it rolls faster than a walk (so
// that a car backing out is not sent the way its nose points), else the way it faces.
engine::Vec3 headingOf(const engine::GameObject& o) {
    if (const auto* rb = o.getComponent<engine::Rigidbody>()) {
        engine::Vec3 v = rb->velocity();
        v.y = 0;
        if (glm::length(v) > 2.f) return v;
    }
    engine::Vec3 f = o.transform().forward();
    f.y = 0;
    return f;
}

}  // namespace

void Route::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, startingPoint);
    CP_FIELD(v, destinationPoint);
    CP_FIELD(v, roadLineWidth);
    CP_FIELD(v, roadLineColour);
    CP_FIELD(v, roadLineHeight);
    CP_FIELD(v, replanAfter);
}

void Route::onEnable() {
    // The line sits on a child object, so it is switched along with this component. There is none
    // before the first showOnRoad().
    if (engine::LineRenderer* l = line_.get()) l->setEnabled(true);
}

void Route::onDisable() {
    if (engine::LineRenderer* l = line_.get()) l->setEnabled(false);
}

bool Route::active() const {
    return isActiveAndEnabled() && startingPoint.alive() && destinationPoint.alive() && found_ &&
           !path_.empty();
}

const traffic::RoadGraph* Route::graph() {
    const traffic::RoadNetwork* net = gameObject().getComponentInParent<traffic::RoadNetwork>();
    if (!net) net = engine().findObjectOfType<traffic::RoadNetwork>();
    const traffic::RoadGraph* g = net ? net->graph.get() : nullptr;
    if (!g) return nullptr;
    // The copy with lane changes is kept and made again only when the network has a different
    // graph object. The returned pointer belongs to `routing_` and must not be held across a
    // rebuild.
    if (g != source_ || !routing_) {
        source_ = g;
        routing_ = std::make_shared<const traffic::RoadGraph>(withLaneChanges(*g));
    }
    return routing_.get();
}

void Route::search(const engine::GameObject& start, engine::Vec3 to) {
    const engine::Vec3 from = start.transform().position();
    ++searches_;
    offFor_ = 0;
    searchedFrom_ = from;
    searchedTo_ = to;
    from_ = startingPoint;
    to_ = destinationPoint;
    const traffic::RoadGraph* g = graph();
    if (!g) {
        found_ = false;
        path_.clear();
        stretches_.clear();
        return;
    }
    traffic::RoadRoute road = traffic::routeAhead(*g, from, headingOf(start), to);
    if (inPlainSight(start, to, road)) {
        // Beside the goal, the lanes could only send the driver round the block to it.
        road = traffic::RoadRoute{};
        road.found = true;
        road.points = {from, to};
        road.length = ground(from, to);
    }
    found_ = road.found;
    if (found_ && !road.lanes.empty()) laneWidth_ = g->lane(road.lanes.front()).width;
    path_.set(road, to);
    path_.advance(from);
    findJunctionStretches(*g);
}

bool Route::inPlainSight(const engine::GameObject& start, engine::Vec3 to, const traffic::RoadRoute& road) {
    const engine::Vec3 from = start.transform().position();
    const float straight = ground(from, to);
    if (straight > kPlainSight || (road.found && road.length < kRoundAbout * straight + kPlainSight))
        return false;
    // Nothing solid between, at a car's bonnet height.
    const engine::Vec3 lift(0.f, 1.f, 0.f);
    auto& world = engine().service<engine::PhysicsWorld>();
    world.sync();
    return !world.castSegment(from + lift, to + lift, start.getComponent<engine::Rigidbody>());
}

void Route::findJunctionStretches(const traffic::RoadGraph& g) {
    stretches_.clear();
    const auto& pts = path_.points();
    const auto& junctions = g.junctions();
    for (int j = 0; j < static_cast<int>(junctions.size()); ++j) {
        const engine::Vec3 c = junctions[static_cast<std::size_t>(j)].position;
        bool open = false;  // the last stretch of this junction reaches the current point
        float along = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const float len = ground(pts[i - 1], pts[i]);
            const auto [t0, t1] = partWithin(pts[i - 1], pts[i], c, kInside);
            if (t0 <= t1) {
                if (open && t0 <= 0)
                    stretches_.back().exit = along + t1 * len;
                else
                    stretches_.push_back({along + t0 * len, along + t1 * len, j});
                open = t1 >= 1;
            } else {
                open = false;
            }
            along += len;
        }
    }
    std::stable_sort(stretches_.begin(), stretches_.end(),
                     [](const JunctionStretch& a, const JunctionStretch& b) { return a.enter < b.enter; });
}

void Route::refresh(float dt) {
    engine::GameObject* a = startingPoint.get();
    engine::GameObject* b = destinationPoint.get();
    if (!a || !b) {
        found_ = false;
        path_.clear();
        from_.reset();
        to_.reset();
        return;
    }
    const engine::Vec3 from = a->transform().position(), to = b->transform().position();
    if (from_.get() != a || to_.get() != b) {
        search(*a, to);
        return;
    }
    // A lane away: the destination moved that far, or the start has been off the route that far
    // for a while (and moved since the last search, so that a start standing off the road does
    // not search again and again).
    const bool destinationMoved = ground(to, searchedTo_) > laneWidth_;
    const float off = path_.empty() ? 0.f : path_.advance(from);
    offFor_ = path_.empty() || off > laneWidth_ ? offFor_ + dt : 0.f;
    const bool startLeft = offFor_ >= replanAfter && ground(from, searchedFrom_) > laneWidth_;
    if (destinationMoved || startLeft) search(*a, to);
}

void Route::lateUpdate() {
    refresh(static_cast<float>(engine().time().deltaTime));
    showOnRoad();
}

void Route::showOnRoad() {
    engine::LineRenderer* l = line_.get();
    if (!l) {
        engine::GameObject& o = engine().createObject("RoadLine");
        o.setParent(&gameObject(), false);
        l = &o.addComponent<engine::LineRenderer>();
        l->setFlat(true);
        // The points below are world positions; in local space the line would shift with this
        // object.
        l->setUseWorldSpace(true);
        line_ = engine::Ref<engine::LineRenderer>(l);
    }
    l->setWidth(roadLineWidth);
    l->setColour(roadLineColour);
    if (!active()) {
        // Zero points clear the line but keep the object for the next route.
        l->setPositionCount(0);
        return;
    }
    // From the start, along what is left of the route.
    const auto& pts = path_.points();
    std::vector<engine::Vec3> out;
    const engine::Vec3 lift(0.f, roadLineHeight, 0.f);
    out.push_back(path_.pointAt(path_.progress()) + lift);
    float along = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        along += ground(pts[i - 1], pts[i]);
        if (along > path_.progress() + 0.05f) out.push_back(pts[i] + lift);
    }
    l->setPositionCount(static_cast<int>(out.size()));
    for (std::size_t i = 0; i < out.size(); ++i) l->setPosition(static_cast<int>(i), out[i]);
}

float Route::distanceToJunction() const {
    if (!active() || !routing_) return -1.f;
    const float at = path_.progress();
    const engine::Vec3 here = path_.pointAt(at);
    const auto& junctions = routing_->junctions();
    for (const JunctionStretch& s : stretches_) {
        if (s.enter < at || s.junction >= static_cast<int>(junctions.size())) continue;
        if (ground(here, junctions[static_cast<std::size_t>(s.junction)].position) >= kInside)
            return s.enter - at;
    }
    return -1.f;
}

Route* activeRoute(engine::Engine& e) {
    for (Route* r : e.findObjectsOfType<Route>())
        if (r->active()) return r;
    return nullptr;
}

}  // namespace minimap
