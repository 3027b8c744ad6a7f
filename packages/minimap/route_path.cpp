/*
 * Holds a route as a polyline and answers questions about it in metres from its start, with
 * lengths measured on the ground plane while the points keep their heights. Setting a route builds
 * the points and a matching table of running lengths, and the lookups by metre work from that
 * table. Advancing projects a position onto the segments near the last progress and stores the
 * result, so each call depends on the one before it. The point and direction lookups change
 * nothing.
 */
#include "packages/minimap/route_path.h"

#include <algorithm>
#include <limits>

namespace minimap {

namespace {

float ground(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void RoutePath::clear() {
    points_.clear();
    along_.clear();
    total_ = progress_ = 0;
    segment_ = 0;
}

void RoutePath::set(const traffic::RoadRoute& road, engine::Vec3 destination) {
    clear();
    if (!road.found) return;
    points_ = road.points;
    // A road that ends within half a metre of the destination keeps its own last point, so no stub
    // is added.
    if (points_.empty() || ground(points_.back(), destination) > 0.5f) points_.push_back(destination);
    // Drop repeated points: they make segments of no direction.
    points_.erase(std::unique(points_.begin(), points_.end(),
                              [](engine::Vec3 a, engine::Vec3 b) { return ground(a, b) < 0.05f; }),
                  points_.end());
    along_.assign(points_.size(), 0.f);
    for (std::size_t i = 1; i < points_.size(); ++i)
        along_[i] = along_[i - 1] + ground(points_[i - 1], points_[i]);
    total_ = along_.empty() ? 0 : along_.back();
}

float RoutePath::advance(engine::Vec3 p) {
    if (empty()) return std::numeric_limits<float>::infinity();
    float best = std::numeric_limits<float>::infinity();
    std::size_t bestSeg = segment_;
    float bestAlong = progress_;
    // Look a little way back (a car that rolled back) and well ahead.
    const float from = progress_ - 10.f, to = progress_ + 60.f;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        // With progress at 100 m the window runs from 90 to 160 m. A segment that only overlaps it
        // still counts at its full length.
        if (along_[i + 1] < from || along_[i] > to) continue;
        const engine::Vec2 a(points_[i].x, points_[i].z), b(points_[i + 1].x, points_[i + 1].z), q(p.x, p.z);
        const engine::Vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.f, 1.f) : 0.f;
        const float d = glm::length(q - (a + ab * t));
        // The small margin lets the earlier segment win a near tie, as at a shared corner.
        if (d < best - 1e-4f) {
            best = d;
            bestSeg = i;
            bestAlong = along_[i] + t * std::sqrt(len2);
        }
    }
    segment_ = bestSeg;
    progress_ = bestAlong;
    return best;
}

std::size_t RoutePath::segmentAt(float s) const {
    if (points_.size() < 2) return 0;
    // With running lengths 0, 10, 25, an `s` of 10 gives segment 1, which starts there. An `s` of
    // 25 would give 2 and is cut to 1, the last segment.
    const auto it = std::upper_bound(along_.begin(), along_.end(), s);
    const std::size_t i = it == along_.begin() ? 0 : static_cast<std::size_t>(it - along_.begin()) - 1;
    return std::min(i, points_.size() - 2);
}

engine::Vec3 RoutePath::pointAt(float s) const {
    if (points_.empty()) return engine::Vec3(0.f);
    if (points_.size() == 1 || s <= 0) return points_.front();
    if (s >= total_) return points_.back();
    const std::size_t i = segmentAt(s);
    const float len = along_[i + 1] - along_[i];
    const float t = len > 0 ? (s - along_[i]) / len : 0.f;
    return glm::mix(points_[i], points_[i + 1], t);
}

engine::Vec3 RoutePath::directionAt(float s) const {
    if (points_.size() < 2) return engine::Vec3(0, 0, 1);
    const std::size_t i = segmentAt(std::clamp(s, 0.f, total_));
    engine::Vec3 d = points_[i + 1] - points_[i];
    d.y = 0;
    const float l = glm::length(d);
    return l > 0 ? d / l : engine::Vec3(0, 0, 1);
}

}  // namespace minimap
