#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "packages/traffic/road_graph.h"

namespace engine {
class Engine;
}

namespace traffic {

// On the city map's root: the road graph its traffic drives and its routes follow. The graph is
// a shared content asset (a JSON file made by the city generator), checked when it loads.
class RoadNetwork : public engine::Behaviour {
  public:
    engine::Asset<RoadGraph> graph;
    void reflect(engine::FieldVisitor& v) override { CP_FIELD(v, graph); }
};

// The road graph asset loader and the traffic package's behaviour types.
void registerTrafficTypes(engine::Engine& engine);

}  // namespace traffic
