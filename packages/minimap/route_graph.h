#pragma once
#include "packages/traffic/road_graph.h"

namespace minimap {

// The road graph as a route reads it: a driver may change to a lane beside its own before a
// junction, so every lane may take the turns its neighbours going the same way may take (the
// traffic's graph keeps each car in its lane, which would send a route from the outer lane
// round a block instead of left).
traffic::RoadGraph withLaneChanges(const traffic::RoadGraph& g);

}  // namespace minimap
