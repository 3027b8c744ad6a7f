#pragma once
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "packages/traffic/road_graph.h"

namespace traffic {

// The curve a car drives through a junction from the end of one lane to the start of the next:
// a cubic leaving along the first lane's heading and arriving along the second's.
struct Connector {
    static constexpr int kSamples = 16;
    int junction = -1, from = -1, to = -1;
    std::array<engine::Vec3, 4> control{};
    std::array<float, kSamples + 1> arc{};  // metres along the curve at t = i / kSamples
    float length = 0;
    float maxSpeed = 0;  // m/s through the turn
    bool uTurn = false;

    engine::Vec3 pointAt(float s) const;
    // Unit direction of travel on the ground plane at `s` metres.
    engine::Vec3 directionAt(float s) const;
};

// Every junction connection of a graph as a curve, with which pairs may not be driven at once.
class LaneConnectors {
  public:
    explicit LaneConnectors(const RoadGraph& graph);
    int find(int from, int to) const;
    const Connector& at(int i) const { return list_[static_cast<std::size_t>(i)]; }
    int size() const { return static_cast<int>(list_.size()); }
    bool conflict(int a, int b) const;

  private:
    std::vector<Connector> list_;
    std::vector<std::vector<int>> byFrom_;     // per lane: its connectors
    std::vector<std::vector<int>> conflicts_;  // per connector: sorted conflicting ones
};

}  // namespace traffic
