/*
 * Turns a road graph's junction connections into drivable curves and works out beforehand which
 * pairs two cars cannot use together. The constructor does the costly work once: it lays a cubic
 * between two lane ends, measures it in 16 steps, derives a turning speed, then compares the
 * curves of a junction by moving a car-sized box along them. Later lookups go by index: find()
 * gives the one that at() and conflict() take. The graph is not kept, so lanes added to it
 * afterwards are not seen.
 */
#include "packages/traffic/lane_connectors.h"

#include <algorithm>
#include <cmath>

namespace traffic {

namespace {

engine::Vec3 bezier(const std::array<engine::Vec3, 4>& p, float t) {
    const float u = 1 - t;
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

// Drops the height and scales to unit length; a vector with next to no ground length gives +z,
// avoiding a division by zero.
engine::Vec3 flat(engine::Vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : engine::Vec3(0, 0, 1);
}

engine::Vec3 endDirection(const Lane& l) {
    const auto n = l.points.size();
    return n < 2 ? engine::Vec3(0, 0, 1) : flat(l.points[n - 1] - l.points[n - 2]);
}

engine::Vec3 startDirection(const Lane& l) {
    return l.points.size() < 2 ? engine::Vec3(0, 0, 1) : flat(l.points[1] - l.points[0]);
}

// Metres and the curve parameter do not run evenly together, so this finds the arc segment holding
// `s` and interpolates inside it. With arc[4] = 2 and arc[5] = 3, s = 2.5 gives i = 4, f = 0.5 and
// t = 4.5 / 16 = 0.28.
float connectorT(const Connector& c, float s) {
    s = std::clamp(s, 0.f, c.length);
    const auto it = std::upper_bound(c.arc.begin(), c.arc.end(), s);
    // At the curve's very end upper_bound finds nothing greater, and the clamp brings the index
    // back to the last segment.
    const int i = std::clamp(static_cast<int>(it - c.arc.begin()) - 1, 0, Connector::kSamples - 1);
    const float seg = c.arc[static_cast<std::size_t>(i) + 1] - c.arc[static_cast<std::size_t>(i)];
    const float f = seg > 0 ? (s - c.arc[static_cast<std::size_t>(i)]) / seg : 0.f;
    return (static_cast<float>(i) + f) / Connector::kSamples;
}

// Half length and half width of the largest traffic car, with room to spare.
const engine::Vec2 kBody(3.1f, 1.3f);

// Whether two such boxes on the ground touch (separating axes).
bool boxesTouch(engine::Vec3 pa, engine::Vec3 fa, engine::Vec3 pb, engine::Vec3 fb) {
    const engine::Vec2 d(pb.x - pa.x, pb.z - pa.z);
    const engine::Vec2 ua(fa.x, fa.z), va(fa.z, -fa.x), ub(fb.x, fb.z), vb(fb.z, -fb.x);
    for (const engine::Vec2& ax : {ua, va, ub, vb}) {
        // Each box's half extent projected on the axis; a gap on one axis is enough to part them.
        // Parallel and side by side, centres 1.3 + 1.3 = 2.6 m apart still count as touching.
        const float ra = kBody.x * std::abs(glm::dot(ua, ax)) + kBody.y * std::abs(glm::dot(va, ax));
        const float rb = kBody.x * std::abs(glm::dot(ub, ax)) + kBody.y * std::abs(glm::dot(vb, ax));
        if (std::abs(glm::dot(d, ax)) > ra + rb) return false;
    }
    return true;
}

}  // namespace

engine::Vec3 Connector::pointAt(float s) const {
    return bezier(control, connectorT(*this, s));
}

engine::Vec3 Connector::directionAt(float s) const {
    const float t = connectorT(*this, s), u = 1 - t;
    // The cubic's derivative; only its direction matters, as flat() rescales it.
    const engine::Vec3 d = (control[1] - control[0]) * (3 * u * u) + (control[2] - control[1]) * (6 * u * t) +
                           (control[3] - control[2]) * (3 * t * t);
    return flat(d);
}

LaneConnectors::LaneConnectors(const RoadGraph& g) : byFrom_(g.lanes().size()) {
    for (int j = 0; j < static_cast<int>(g.junctions().size()); ++j) {
        for (const auto& [from, to] : g.junctions()[static_cast<std::size_t>(j)].connections) {
            // A pair listed again, here or in a later junction, keeps its first curve, so find()
            // has one answer.
            if (find(from, to) >= 0) continue;
            const Lane& a = g.lane(from);
            const Lane& b = g.lane(to);
            if (a.points.empty() || b.points.empty()) continue;
            Connector c;
            c.junction = j;
            c.from = from;
            c.to = to;
            const engine::Vec3 p0 = a.points.back(), p3 = b.points.front();
            const engine::Vec3 da = endDirection(a), db = startDirection(b);
            const float chord = glm::distance(p0, p3);
            const float turn = glm::dot(da, db);
            // More than 120 degrees between the two headings.
            c.uTurn = turn < -0.5f;
            // A quarter circle's handles are 0.39 of its chord; a half circle's two thirds.
            const float k = chord * (c.uTurn ? 0.667f : 0.39f) + 0.01f;
            // The extra centimetre in k keeps the handles, and with them the end directions, from
            // vanishing where both lane ends coincide.
            c.control = {p0, p0 + da * k, p3 - db * k, p3};
            engine::Vec3 prev = p0;
            for (int i = 1; i <= Connector::kSamples; ++i) {
                const engine::Vec3 p = bezier(c.control, static_cast<float>(i) / Connector::kSamples);
                c.arc[static_cast<std::size_t>(i)] =
                    c.arc[static_cast<std::size_t>(i) - 1] + glm::distance(prev, p);
                prev = p;
            }
            c.length = std::max(c.arc.back(), 0.01f);
            // Radius from the turn angle over the length; about 3 m/s^2 sideways, never a crawl.
            const float angle = std::acos(std::clamp(turn, -1.f, 1.f));
            const float laneSpeed = std::min(a.speed, b.speed) / 3.6f;
            // Under 0.2 rad, about 11 degrees, the turn counts as straight. A right angle over 10
            // m has a radius of 10 / 1.57 = 6.4 m, giving sqrt(3 * 6.4) = 4.4 m/s.
            c.maxSpeed =
                angle < 0.2f ? laneSpeed : std::clamp(std::sqrt(3.f * c.length / angle), 3.5f, laneSpeed);
            // The size before the push is the index this connector is about to get.
            byFrom_[static_cast<std::size_t>(from)].push_back(static_cast<int>(list_.size()));
            list_.push_back(c);
        }
    }
    // Pairs in one junction on which two cars could touch: the largest car's box is moved
    // along both curves, and a little way along the lanes at either end, in steps.
    conflicts_.resize(list_.size());
    struct Pose {
        engine::Vec3 p, f;
    };
    std::vector<std::vector<Pose>> poses(list_.size());
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const Connector& c = list_[i];
        const engine::Vec3 da = c.directionAt(0), db = c.directionAt(c.length);
        // Box centres start 3.1 m before the curve and run up to 3.1 m past it, following the
        // straight end headings there rather than the lanes' own points.
        for (float s = -kBody.x; s <= c.length + kBody.x; s += 0.75f) {
            if (s < 0)
                poses[i].push_back({c.control[0] + da * s, da});
            else if (s > c.length)
                poses[i].push_back({c.control[3] + db * (s - c.length), db});
            else
                poses[i].push_back({c.pointAt(s), c.directionAt(s)});
        }
    }
    // Twice the half diagonal, about 6.7 m: centres further apart cannot touch, so the dearer box
    // test is skipped.
    const float reach = 2 * glm::length(kBody);
    for (std::size_t i = 0; i < list_.size(); ++i)
        for (std::size_t k = i + 1; k < list_.size(); ++k) {
            const Connector &a = list_[i], &b = list_[k];
            if (a.junction != b.junction) continue;
            // Curves sharing their first or last lane meet there, so they conflict without a
            // sweep.
            bool close = a.from == b.from || a.to == b.to;
            for (std::size_t m = 0; !close && m < poses[i].size(); ++m)
                for (const Pose& q : poses[k]) {
                    const Pose& p = poses[i][m];
                    const engine::Vec3 d = q.p - p.p;
                    if (d.x * d.x + d.z * d.z > reach * reach) continue;
                    if (boxesTouch(p.p, p.f, q.p, q.f)) {
                        close = true;
                        break;
                    }
                }
            if (close) {
                // Recorded both ways, so conflict() answers the same in either order.
                conflicts_[i].push_back(static_cast<int>(k));
                conflicts_[k].push_back(static_cast<int>(i));
            }
        }
    // conflict() searches by bisection, which needs ascending order.
    for (auto& c : conflicts_) std::sort(c.begin(), c.end());
}

int LaneConnectors::find(int from, int to) const {
    if (from < 0 || from >= static_cast<int>(byFrom_.size())) return -1;
    for (int i : byFrom_[static_cast<std::size_t>(from)])
        if (list_[static_cast<std::size_t>(i)].to == to) return i;
    return -1;
}

// A connector conflicts with itself, though its own list does not name it. `a` is not
// range-checked and must be a valid index.
bool LaneConnectors::conflict(int a, int b) const {
    if (a == b) return true;
    const auto& c = conflicts_[static_cast<std::size_t>(a)];
    return std::binary_search(c.begin(), c.end(), b);
}

}  // namespace traffic
