#pragma once
#include <vector>

#include "engine/core/math.h"
#include "packages/traffic/road_graph.h"

namespace traffic {

// A way along the lanes from one world position to another.
struct RoadRoute {
    bool found = false;
    std::vector<int> lanes;            // driven in this order, the first and last partly
    std::vector<engine::Vec3> points;  // polyline from the start's lane point to the end's
    float length = 0;                  // metres along `points`
    LanePoint from, to;                // where the positions meet the lanes
    bool turnsBack = false;            // starts by turning round onto the oncoming lane
};

// The shortest route (A*) from the lane point nearest to `from` to the one nearest to `to`,
// driving every lane in its own direction and changing lanes only at junction connections.
// Not found when the graph has no lanes or no connections lead there.
RoadRoute shortestRoute(const RoadGraph& graph, engine::Vec3 from, engine::Vec3 to);

// The shortest route for a vehicle at `from` heading along `heading` (on the ground): it starts
// on the lane near `from` that runs that way (not merely the nearest), and turns round onto the
// oncoming lane only when that saves more than `turnBackCost` metres. A heading of no length
// starts at the nearest lane point.
RoadRoute routeAhead(const RoadGraph& graph, engine::Vec3 from, engine::Vec3 heading, engine::Vec3 to,
                     float turnBackCost = 50.f);

}  // namespace traffic
