/*
 * Builds the lane network and answers questions about positions on it. Lanes and junctions are
 * only appended, so an index once handed out stays valid, and connect() ties lanes together by it.
 * The queries walk a lane's segments in order: nearestOn() turns a position into metres along the
 * lane, pointAt() and directionAt() turn metres back into a position and a heading. Those metres
 * include climbs, while distances to a lane ignore height.
 */
#include "packages/traffic/road_graph.h"

#include <algorithm>
#include <limits>

namespace traffic {

namespace {

float groundDistance(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

int RoadGraph::addLane(Lane lane) {
    // A length set by the caller is replaced by the measured one; with fewer than two points it is
    // 0.
    lane.length = 0;
    for (std::size_t i = 1; i < lane.points.size(); ++i)
        lane.length += glm::distance(lane.points[i - 1], lane.points[i]);
    lanes_.push_back(std::move(lane));
    return static_cast<int>(lanes_.size()) - 1;
}

int RoadGraph::addJunction(Junction junction) {
    junctions_.push_back(std::move(junction));
    return static_cast<int>(junctions_.size()) - 1;
}

bool RoadGraph::connect(int junction, int from, int to) {
    const int n = static_cast<int>(lanes_.size());
    if (junction < 0 || junction >= static_cast<int>(junctions_.size()) || from < 0 || from >= n || to < 0 ||
        to >= n)
        return false;
    junctions_[static_cast<std::size_t>(junction)].connections.emplace_back(from, to);
    // A repeated pair is stored in `connections` again but not in these neighbour lists.
    auto& next = lanes_[static_cast<std::size_t>(from)].next;
    if (std::find(next.begin(), next.end(), to) == next.end()) {
        next.push_back(to);
        lanes_[static_cast<std::size_t>(to)].previous.push_back(from);
    }
    return true;
}

int RoadGraph::laneIndex(std::string_view id) const {
    for (std::size_t i = 0; i < lanes_.size(); ++i)
        if (lanes_[i].id == id) return static_cast<int>(i);
    return -1;
}

// The pointer reaches into the entry list, so adding another entry can invalidate it.
const EntryPoint* RoadGraph::entry(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

LanePoint RoadGraph::nearestOn(int laneIndex, engine::Vec3 p) const {
    const Lane& l = lane(laneIndex);
    // A lane without points keeps this huge distance, so nearest() passes it over.
    LanePoint best{laneIndex, 0, l.points.empty() ? p : l.points.front(), std::numeric_limits<float>::max()};
    float start = 0;
    for (std::size_t i = 1; i < l.points.size(); ++i) {
        const engine::Vec3 a = l.points[i - 1], b = l.points[i];
        const engine::Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
        const float len2 = glm::dot(ab, ab);
        // Projects p onto the segment, seen from above. From (0,0,0) to (10,0,0), p = (3,5,4)
        // gives t = 30 / 100 = 0.3: 3 m along, 4 m away.
        const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.f, 1.f) : 0.f;
        const engine::Vec3 q = a + (b - a) * t;
        const float d = groundDistance(p, q);
        if (d < best.distance) best = {laneIndex, start + glm::distance(a, b) * t, q, d};
        start += glm::distance(a, b);
    }
    if (l.points.size() == 1) best.distance = groundDistance(p, best.position);
    return best;
}

LanePoint RoadGraph::nearest(engine::Vec3 p) const {
    LanePoint best;
    best.distance = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(lanes_.size()); ++i) {
        const LanePoint c = nearestOn(i, p);
        if (c.distance < best.distance) best = c;
    }
    if (best.lane < 0) best.distance = 0;
    return best;
}

engine::Vec3 RoadGraph::pointAt(int laneIndex, float along) const {
    const Lane& l = lane(laneIndex);
    if (l.points.empty()) return engine::Vec3(0.f);
    for (std::size_t i = 1; i < l.points.size(); ++i) {
        const float seg = glm::distance(l.points[i - 1], l.points[i]);
        // With segments of 4 m and 6 m, along = 7 leaves 3 for the second, which is its middle.
        // The last segment takes any excess.
        if (along <= seg || i + 1 == l.points.size())
            return l.points[i - 1] +
                   (l.points[i] - l.points[i - 1]) * (seg > 0 ? std::clamp(along / seg, 0.f, 1.f) : 0.f);
        along -= seg;
    }
    return l.points.front();
}

engine::Vec3 RoadGraph::directionAt(int laneIndex, float along) const {
    const Lane& l = lane(laneIndex);
    for (std::size_t i = 1; i < l.points.size(); ++i) {
        const float seg = glm::distance(l.points[i - 1], l.points[i]);
        if (along <= seg || i + 1 == l.points.size()) {
            engine::Vec3 d = l.points[i] - l.points[i - 1];
            d.y = 0;
            const float len = glm::length(d);
            // A vertical segment falls through; `along` is then zero or less, so the next segment
            // is tried at once.
            if (len > 1e-4f) return d / len;
        }
        along -= seg;
    }
    return {0, 0, 1};
}

}  // namespace traffic
