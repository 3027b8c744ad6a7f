#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace traffic {

// One direction of travel along a road between two junctions: a polyline driven from its first
// point to its last. `next` lists the lanes a car may take at the junction where it ends.
struct Lane {
    std::string id;
    std::vector<engine::Vec3> points;
    float speed = 50;    // km/h
    float width = 3.5f;  // metres
    std::vector<int> next;
    std::vector<int> previous;
    float length = 0;  // metres, along the points
};

// Where the lanes meet; `connections` are (from lane, to lane) pairs by index.
struct Junction {
    std::string id;
    engine::Vec3 position{0.f};
    std::vector<std::pair<int, int>> connections;
};

// Where a landmark is reached from the road: a point on one lane.
struct EntryPoint {
    std::string name;
    int lane = -1;
    engine::Vec3 position{0.f};
};

// A point on a lane: `along` metres from its start.
struct LanePoint {
    int lane = -1;
    float along = 0;
    engine::Vec3 position{0.f};
    float distance = 0;  // from the query point, on the ground plane
};

// The city's lanes, junctions and landmark entries. Engine-free; made by the loader or by hand
// (add lanes, then connect, then finish).
class RoadGraph {
  public:
    int addLane(Lane lane);
    // Lets a car leaving `from` at `junction` go on into `to`; returns false for unknown indices.
    bool connect(int junction, int from, int to);
    int addJunction(Junction junction);
    void addEntry(EntryPoint entry) { entries_.push_back(std::move(entry)); }

    const std::vector<Lane>& lanes() const { return lanes_; }
    const std::vector<Junction>& junctions() const { return junctions_; }
    const std::vector<EntryPoint>& entries() const { return entries_; }
    const Lane& lane(int i) const { return lanes_[static_cast<std::size_t>(i)]; }
    int laneIndex(std::string_view id) const;
    const EntryPoint* entry(std::string_view name) const;

    // The nearest point of any lane to `p` on the ground plane (height ignored); lane -1 when
    // there are no lanes. Ties go to the lane listed first.
    LanePoint nearest(engine::Vec3 p) const;
    // The nearest point of one lane.
    LanePoint nearestOn(int lane, engine::Vec3 p) const;
    // The point `along` metres from the lane's start (clamped to the lane).
    engine::Vec3 pointAt(int lane, float along) const;
    // The lane's direction of travel at `along` metres, on the ground (unit). A segment without
    // length on the ground gives the next one's; a lane with none faces +z.
    engine::Vec3 directionAt(int lane, float along) const;

  private:
    std::vector<Lane> lanes_;
    std::vector<Junction> junctions_;
    std::vector<EntryPoint> entries_;
};

}  // namespace traffic
