/*
 * Copies a road graph and widens its junction connections, so that a connection open to one lane
 * is open to the lanes beside it as well. Lanes are copied first, in their old order, because the
 * connections name lanes by index. Each junction is then rebuilt with its old pairs plus the ones
 * gained from neighbours, and the entries are carried over last. The source graph is only read.
 */
#include "packages/minimap/route_graph.h"

#include <algorithm>

namespace minimap {

namespace {

// Lanes side by side, driven the same way, ending at the same junction.
bool besides(const traffic::Lane& a, const traffic::Lane& b) {
    if (a.points.size() < 2 || b.points.size() < 2) return false;
    engine::Vec3 da = a.points.back() - a.points[a.points.size() - 2];
    engine::Vec3 db = b.points.back() - b.points[b.points.size() - 2];
    da.y = db.y = 0;
    if (glm::length(da) < 1e-3f || glm::length(db) < 1e-3f) return false;
    // A dot product of 0.99 allows about 8 degrees between the two final segments, so oncoming
    // lanes fail here.
    if (glm::dot(glm::normalize(da), glm::normalize(db)) < 0.99f) return false;
    const engine::Vec3 gap = a.points.back() - b.points.back();
    // With lanes 3 m wide the ends may lie 7.5 m apart, so a lane two over still counts.
    return glm::length(engine::Vec2(gap.x, gap.z)) <= 2.5f * std::max(a.width, b.width);
}

}  // namespace

traffic::RoadGraph withLaneChanges(const traffic::RoadGraph& g) {
    traffic::RoadGraph out;
    for (traffic::Lane lane : g.lanes()) {
        lane.next.clear();
        lane.previous.clear();
        out.addLane(std::move(lane));
    }
    for (std::size_t j = 0; j < g.junctions().size(); ++j) {
        traffic::Junction copy = g.junctions()[j];
        copy.connections.clear();
        const int at = out.addJunction(std::move(copy));
        const auto& pairs = g.junctions()[j].connections;
        std::vector<std::pair<int, int>> all = pairs;
        const int n = static_cast<int>(g.lanes().size());
        // Neighbours are looked up for the original pairs only; pairs added to `all` never bring
        // in further ones.
        for (const auto& [from, to] : pairs)
            for (int other = 0; other < n; ++other)
                if (other != from && besides(g.lane(other), g.lane(from))) all.emplace_back(other, to);
        // Two neighbours can yield the same pair, and unique only removes adjacent equals, hence
        // the sort.
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        for (const auto& [from, to] : all) out.connect(at, from, to);
    }
    for (const auto& e : g.entries()) out.addEntry(e);
    return out;
}

}  // namespace minimap
