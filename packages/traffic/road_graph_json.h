#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "packages/traffic/road_graph.h"

namespace traffic {

// Reads the JSON form of a road graph:
//   {"lanes": [{"id", "points": [[x, y, z], ...], "speed"?, "width"?}],
//    "junctions": [{"id", "position"?, "connections": [[from lane id, to lane id], ...]}],
//    "entries": [{"name", "lane", "position"}]}
// Every problem is listed as "FILE.place: what" (`file` is the content path). Returns false when
// there is any; `out` then holds what could be read.
bool readRoadGraph(const nlohmann::json& j, const std::string& file, RoadGraph& out,
                   std::vector<std::string>& errors);

// What traffic needs of the graph: every lane is entered and left at a junction (no dead end),
// every lane reaches every other (no part a car cannot leave), entries lie on their lane.
void checkRoadGraph(const RoadGraph& graph, const std::string& file, std::vector<std::string>& errors);

}  // namespace traffic
