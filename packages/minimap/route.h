#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "packages/minimap/route_path.h"

namespace engine {
class LineRenderer;
}
namespace traffic {
class RoadGraph;
}

namespace minimap {

// The route component: the shortest way along the road graph from `startingPoint` to
// `destinationPoint`, kept while both are set and its object is active. It starts on the lane
// that runs the way the starting point heads (moves, or faces while slow) and turns back only
// when that is clearly shorter. It is searched again when the destination moves a lane away,
// or when the start has been more than a lane away from the route for `replanAfter` seconds
// (a car swerving round something keeps its route). Shown faintly on the road by a line of its
// own, and drawn on the minimap. The graph is the map's RoadNetwork (found above this object,
// else anywhere).
class Route : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> startingPoint;
    engine::Ref<engine::GameObject> destinationPoint;
    float roadLineWidth = 1.f;                              // metres
    engine::Color roadLineColour{0.35f, 0.65f, 1.f, 0.4f};  // faint: a hint on the road, not a stripe
    float roadLineHeight = 0.12f;                           // over the road surface
    float replanAfter = 1.f;                                // seconds off the route

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // Both points set, object active, and a way found.
    bool active() const;
    const RoutePath& path() const { return path_; }
    // Metres left from the starting point to the destination; negative without an active route.
    float remaining() const { return active() ? path_.remaining() : -1.f; }
    // Metres along the route from the starting point to the next junction it drives through
    // (one it stands in does not count); negative without an active route or a junction ahead.
    float distanceToJunction() const;
    // How often the way has been searched (for tests).
    int searches() const { return searches_; }
    // Bring the route up to date now, `dt` seconds after the last time (lateUpdate does it
    // every frame).
    void refresh(float dt = 0.f);

  private:
    const traffic::RoadGraph* graph();
    void search(const engine::GameObject& from, engine::Vec3 to);
    void showOnRoad();
    void findJunctionStretches(const traffic::RoadGraph& g);
    // The goal is near and nothing stands between, and the lanes' way there is long.
    bool inPlainSight(const engine::GameObject& start, engine::Vec3 to, const traffic::RoadRoute& road);

    // A stretch of the path within a junction: metres along it where it enters and leaves.
    struct JunctionStretch {
        float enter = 0, exit = 0;
        int junction = -1;
    };

    RoutePath path_;
    std::vector<JunctionStretch> stretches_;  // by where they enter
    bool found_ = false;
    engine::Vec3 searchedFrom_{0.f}, searchedTo_{0.f};
    float laneWidth_ = 3.5f;
    float offFor_ = 0;  // seconds the start has been more than a lane off the route
    int searches_ = 0;
    engine::Ref<engine::GameObject> from_, to_;  // the points the route was searched for
    engine::Ref<engine::LineRenderer> line_;
    const traffic::RoadGraph* source_ = nullptr;  // the map's graph the routing copy was made from
    std::shared_ptr<const traffic::RoadGraph> routing_;
};

// The active route of the scene: the first Route that is active; null without one.
Route* activeRoute(engine::Engine& e);

}  // namespace minimap
