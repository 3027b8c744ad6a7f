#include "packages/traffic/road_route.h"

#include <limits>
#include <queue>

namespace traffic {

namespace {

float groundDistance(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

// Appends the lane's polyline between `from` and `to` metres along it.
void appendPart(const RoadGraph& g, int lane, float from, float to, std::vector<engine::Vec3>& out) {
    const auto& pts = g.lane(lane).points;
    out.push_back(g.pointAt(lane, from));
    float at = 0;
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        at += glm::distance(pts[i - 1], pts[i]);
        // Both comparisons are strict because the two ends are pushed separately; a corner exactly
        // at `from` or `to` would otherwise appear twice.
        if (at > from && at < to) out.push_back(pts[i]);
    }
    out.push_back(g.pointAt(lane, to));
}

// The lane point near `p` for a heading: the nearest, each lane's distance counted up to two
// lane widths more the further its direction turns from the heading. With `oncoming`, only
// lanes running against the heading, and only on the same road (within `reach`, the
// heading's own start's distance, and a few lane widths more).
LanePoint startPoint(const RoadGraph& g, engine::Vec3 p, engine::Vec3 heading, bool oncoming, float reach) {
    LanePoint best;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(g.lanes().size()); ++i) {
        const LanePoint c = g.nearestOn(i, p);
        const float dot = glm::dot(g.directionAt(i, c.along), heading);
        const float width = g.lane(i).width;
        if (oncoming && (dot > -0.7f || c.distance > reach + 3 * width)) continue;
        const float score = oncoming ? c.distance : c.distance + width * (1 - dot);
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

RoadRoute searchFrom(const RoadGraph& g, LanePoint start, engine::Vec3 toPos) {
    RoadRoute route;
    route.from = start;
    route.to = g.nearest(toPos);
    const LanePoint& a = route.from;
    const LanePoint& b = route.to;
    if (a.lane < 0) return route;

    const int n = static_cast<int>(g.lanes().size());
    if (a.lane == b.lane && b.along >= a.along) {
        route.found = true;
        route.lanes = {a.lane};
        appendPart(g, a.lane, a.along, b.along, route.points);
    } else {
        // Nodes are the starts of lanes, plus the goal (index n). Costs are metres driven.
        const int goal = n;
        constexpr float kNone = std::numeric_limits<float>::max();
        std::vector<float> cost(static_cast<std::size_t>(n) + 1, kNone);
        std::vector<int> parent(static_cast<std::size_t>(n) + 1, -1);
        using Item = std::pair<float, int>;  // estimated total, node
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        auto estimate = [&](int node) {
            return node == goal ? 0.f : groundDistance(g.lane(node).points.front(), b.position);
        };
        auto relax = [&](int node, float c, int from) {
            if (c >= cost[static_cast<std::size_t>(node)]) return;
            cost[static_cast<std::size_t>(node)] = c;
            parent[static_cast<std::size_t>(node)] = from;
            open.push({c + estimate(node), node});
        };
        // Lanes entered from the start's lane keep parent -1; the start lane itself is a node like
        // any other, reached again when the end lies behind the start on it.
        auto leave = [&](int lane, float c, int from) {
            const engine::Vec3 end = g.lane(lane).points.back();
            for (int next : g.lane(lane).next)
                relax(next, c + glm::distance(end, g.lane(next).points.front()), from);
        };
        leave(a.lane, g.lane(a.lane).length - a.along, -1);
        while (!open.empty()) {
            const auto [f, node] = open.top();
            open.pop();
            const float c = cost[static_cast<std::size_t>(node)];
            if (f > c + estimate(node) + 1e-3f) continue;  // a stale entry
            if (node == goal) break;
            if (node == b.lane) relax(goal, c + b.along, node);
            leave(node, c + g.lane(node).length, node);
        }
        if (cost[static_cast<std::size_t>(goal)] == kNone) return route;

        std::vector<int> chain;
        for (int node = parent[static_cast<std::size_t>(goal)]; node >= 0;
             node = parent[static_cast<std::size_t>(node)])
            chain.insert(chain.begin(), node);
        route.found = true;
        route.lanes.push_back(a.lane);
        route.lanes.insert(route.lanes.end(), chain.begin(), chain.end());
        appendPart(g, a.lane, a.along, g.lane(a.lane).length, route.points);
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            appendPart(g, chain[i], 0, g.lane(chain[i]).length, route.points);
        appendPart(g, b.lane, 0, b.along, route.points);
    }
    for (std::size_t i = 1; i < route.points.size(); ++i)
        route.length += glm::distance(route.points[i - 1], route.points[i]);
    return route;
}

}  // namespace

RoadRoute shortestRoute(const RoadGraph& g, engine::Vec3 fromPos, engine::Vec3 toPos) {
    return searchFrom(g, g.nearest(fromPos), toPos);
}

RoadRoute routeAhead(const RoadGraph& g, engine::Vec3 from, engine::Vec3 heading, engine::Vec3 to,
                     float turnBackCost) {
    heading.y = 0;
    if (glm::length(heading) < 1e-4f || g.lanes().empty()) return shortestRoute(g, from, to);
    heading = glm::normalize(heading);
    const LanePoint start = startPoint(g, from, heading, false, 0.f);
    RoadRoute ahead = searchFrom(g, start, to);
    const LanePoint back = startPoint(g, from, heading, true, start.distance);
    if (back.lane < 0) return ahead;
    RoadRoute round = searchFrom(g, back, to);
    if (!round.found || (ahead.found && round.length + turnBackCost >= ahead.length)) return ahead;
    round.turnsBack = true;
    return round;
}

}  // namespace traffic
