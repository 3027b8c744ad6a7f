// Road graph costs on the generated city: the nearest lane point and a route across the city.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "packages/traffic/road_graph_json.h"
#include "packages/traffic/road_route.h"

namespace {

traffic::RoadGraph cityGraph() {
    std::ifstream in(std::string(CP_CONTENT_DIR) + "/city/road_graph.json");
    std::stringstream text;
    text << in.rdbuf();
    traffic::RoadGraph g;
    std::vector<std::string> errors;
    traffic::readRoadGraph(nlohmann::json::parse(text.str()), "city/road_graph.json", g, errors);
    return g;
}

void BM_NearestLanePoint(benchmark::State& state) {
    const auto g = cityGraph();
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.nearest({x, 0, 37}));
        x = x > 150 ? -150 : x + 7;
    }
    state.counters["lanes"] = static_cast<double>(g.lanes().size());
}
BENCHMARK(BM_NearestLanePoint)->Unit(benchmark::kMicrosecond);

// The longest drive the levels ask for: from the countryside to the airport.
void BM_ShortestRouteAcrossTheCity(benchmark::State& state) {
    const auto g = cityGraph();
    const auto* from = g.entry("CountrySideParking");
    const auto* to = g.entry("AirPort");
    if (!from || !to) return state.SkipWithError("city entries missing");
    for (auto _ : state) benchmark::DoNotOptimize(traffic::shortestRoute(g, from->position, to->position));
    state.counters["metres"] = traffic::shortestRoute(g, from->position, to->position).length;
}
BENCHMARK(BM_ShortestRouteAcrossTheCity)->Unit(benchmark::kMicrosecond);

}  // namespace
