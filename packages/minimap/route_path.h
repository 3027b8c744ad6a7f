#pragma once
#include <vector>

#include "engine/core/math.h"
#include "packages/traffic/road_route.h"

namespace minimap {

// A route as a polyline on the ground with the driver's progress along it: what the minimap
// draws, the road line shows and the follower drives. Engine-free.
class RoutePath {
  public:
    // The road route, then the destination itself (a parking spot lies off the road).
    void set(const traffic::RoadRoute& road, engine::Vec3 destination);
    void clear();
    bool empty() const { return points_.size() < 2; }

    const std::vector<engine::Vec3>& points() const { return points_; }
    float length() const { return total_; }
    // Metres from the start to the point nearest `p`, searched forwards from the last progress
    // (a route that crosses itself is not jumped ahead); returns the distance of `p` from the
    // route on the ground plane.
    float advance(engine::Vec3 p);
    float progress() const { return progress_; }
    float remaining() const { return std::max(0.f, total_ - progress_); }
    // The point `s` metres from the start (clamped), and the direction of travel there.
    engine::Vec3 pointAt(float s) const;
    engine::Vec3 directionAt(float s) const;

  private:
    std::size_t segmentAt(float s) const;
    std::vector<engine::Vec3> points_;
    std::vector<float> along_;  // metres from the start at each point
    float total_ = 0;
    float progress_ = 0;
    std::size_t segment_ = 0;  // segment of the last progress
};

}  // namespace minimap
