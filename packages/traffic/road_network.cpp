/*
 * Turns a road graph's JSON file into a shared asset and registers that loader, along with the
 * package's behaviour types, with the engine. The loader reads the whole file, parses it, fills a
 * graph and checks it. It hands back either a complete graph or null with the reasons in `error`,
 * so no half-read graph leaves it.
 */
#include "packages/traffic/road_network.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "packages/traffic/road_graph_json.h"
#include "packages/traffic/traffic_manager.h"
#include "packages/traffic/traffic_system.h"

namespace traffic {

namespace {

std::shared_ptr<const void> loadRoadGraph(engine::Content&, const std::filesystem::path& file,
                                          const std::string& rel, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = rel + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = rel + ": " + e.what();
        return nullptr;
    }
    auto graph = std::make_shared<RoadGraph>();
    std::vector<std::string> errors;
    // The check runs only on a graph read without problems: in a partly read one, missing lanes
    // would show up as dead ends too.
    if (readRoadGraph(j, rel, *graph, errors)) checkRoadGraph(*graph, rel, errors);
    for (std::size_t i = 0; i < errors.size(); ++i) error += (i ? "\n" : "") + errors[i];
    if (!errors.empty()) return nullptr;
    return graph;
}

}  // namespace

void registerTrafficTypes(engine::Engine& engine) {
    engine.content().addLoader(typeid(RoadGraph), loadRoadGraph);
    engine.types().add<RoadNetwork>("RoadNetwork");
    engine.types().add<TrafficManager>("TrafficManager");
    engine.types().add<TrafficSystem>("TrafficSystem");
    engine.types().add<TrafficCar>("TrafficCar");
}

}  // namespace traffic
