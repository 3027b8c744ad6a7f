#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "packages/traffic/lane_connectors.h"
#include "packages/traffic/road_graph.h"

namespace traffic {

// A car's footprint on the ground, metres from its centre.
struct CarSize {
    float halfLength = 2.35f;
    float halfWidth = 1.0f;
};

// Something cars must not drive into (the player's vehicle): a box on the ground.
struct Obstacle {
    engine::Vec3 position{0.f};
    engine::Vec3 forward{0, 0, 1};
    CarSize size;
};

// A vehicle with its siren on: where it is, the way it faces (on the ground) and its speed
// forwards, m/s.
struct Siren {
    engine::Vec3 position{0.f};
    engine::Vec3 forward{0, 0, 1};
    float speed = 0;
};

// One traffic car as the simulation sees it.
struct SimCar {
    CarSize size;
    int lane = -1;      // the lane driven, or on a junction curve the one it came from
    int conn = -1;      // the junction curve being driven (`along` then runs along it), or -1
    int next = -1;      // the lane taken at the end of this one
    int holds = -1;     // the junction curve whose crossing this car holds, or -1
    float along = 0;    // metres of the centre along the lane or curve
    float speed = 0;    // m/s
    float still = 0;    // seconds stood still (below 1 km/h)
    float held = 0;     // seconds held up by something on its path that is not moving
    float blocked = 0;  // seconds at the stop line with no room on the lane it wants
    // Going round: metres to the left of the lane's centre now and wanted, and where on the
    // lane the car may pull back in (-1: not going round).
    float offset = 0, offsetTarget = 0;
    float returnAlong = -1;
    bool yielding = false;  // ahead of a siren: slow, at the right edge of its lane
    int wantLane = -1;      // the lane beside, going the same way, that `next` is taken from
    float pace = 1;         // share of the lane's speed this driver keeps to
    float changeWait = 0;   // seconds before the next look for a lane change
    bool released = false;  // moved by physics for a while, not by its lane
    float settle = 0;       // seconds left gliding back onto the lane
    engine::Vec3 settleFrom{0.f}, settleFromForward{0, 0, 1};
    engine::Vec3 position{0.f};
    engine::Vec3 forward{0, 0, 1};
};

// Lane followers on a road graph, engine-free and deterministic: each car drives its lane at the
// lane's speed, keeps its distance from whatever is on its path ahead (cars, obstacles), slows
// for turns, and crosses a junction only while it holds the crossing: the first car at a stop
// line asks, and a request is granted in the order asked when its next lane has room for it (so
// nobody waits inside a junction), nothing stands on its curve, and no car holding, or ready
// and asking earlier, drives a curve that comes near its own.
class TrafficSim {
  public:
    struct Settings {
        float accel = 2.2f;        // m/s^2
        float brake = 4.5f;        // m/s^2, planned
        float gap = 2.0f;          // metres kept to the thing ahead
        float lookAhead = 45.f;    // metres of path checked ahead at most
        float stillLimit = 40.f;   // seconds stood still before a car counts as stuck
        float goRoundAfter = 3.f;  // seconds held up by something standing before going round
        float sirenReach = 60.f;   // metres ahead of a siren within which cars pull over
        float yieldSpeed = 3.f;    // m/s a car pulled over for a siren creeps on at
        float sirenHold = 45.f;    // metres from a junction at which a siren coming holds it
    };

    TrafficSim(std::shared_ptr<const RoadGraph> graph, std::uint32_t seed, Settings settings);
    explicit TrafficSim(std::shared_ptr<const RoadGraph> graph, std::uint32_t seed = 1)
        : TrafficSim(std::move(graph), seed, Settings{}) {}

    const RoadGraph& graph() const { return *graph_; }
    const LaneConnectors& connectors() const { return connectors_; }
    const std::vector<SimCar>& cars() const { return cars_; }
    const SimCar& car(int i) const { return cars_[static_cast<std::size_t>(i)]; }

    int addCar(CarSize size, int lane, float along);
    // Puts a car at rest on a lane (any crossing it held is given up).
    void place(int car, int lane, float along);
    // A driver who keeps to `share` of the lanes' speeds (kept to 0.3-1.2).
    void setPace(int car, float share);
    void setObstacles(std::vector<Obstacle> obstacles) { obstacles_ = std::move(obstacles); }
    // The same, frame by frame into kept storage.
    void clearObstacles() { obstacles_.clear(); }
    void addObstacle(const Obstacle& o) { obstacles_.push_back(o); }
    // The siren car, if one has its siren on: cars ahead of it going its way pull to the right
    // edge of their lanes and slow, and the crossings of a junction it comes up to wait for it.
    void setSiren(std::optional<Siren> siren) { siren_ = siren; }
    // A car pushed about by physics: the simulation leaves it where `setPose` puts it, and
    // others keep clear of it, until `settle` glides it back onto the nearest lane.
    void release(int car);
    void setPose(int car, engine::Vec3 position, engine::Vec3 forward);
    void settle(int car);

    void step(float dt);

    // Whether a car of `size` fits at this lane point with `clearance` metres to every car.
    bool isFree(engine::Vec3 p, float clearance) const;
    // Dense traffic's test: `clearance` metres to the cars on the same lane, and room beside
    // the others (any car's box clear of any other's, however they are turned).
    bool isFreeOnLane(int lane, engine::Vec3 p, float clearance) const;
    enum class Spacing { Wide, Dense };
    // How findSpot picks: every lane tried in turn from a random one, or first points drawn at
    // random by lane length over the lanes that reach within `maxDistance`, so that cars spread
    // as the roads do (then, where draws keep failing in dense traffic, in turn).
    enum class Pick { InTurn, ByLength };
    // A free lane point between `minDistance` and `maxDistance` of `from` (on the ground) for
    // which `wanted` says yes, or none.
    template <class F>
    std::optional<LanePoint> findSpot(engine::Vec3 from, float minDistance, float maxDistance,
                                      float clearance, F wanted, Spacing spacing = Spacing::Wide,
                                      Pick pick = Pick::InTurn);

    // Metres of lane (of lanes long enough to take a car) within `distance` of `from`.
    float laneLengthWithin(engine::Vec3 from, float distance) const;
    // Two boxes on the ground overlap (with `margin` metres added to each).
    static bool overlap(engine::Vec3 pa, engine::Vec3 fa, CarSize a, engine::Vec3 pb, engine::Vec3 fb,
                        CarSize b, float margin = 0);
    std::uint32_t random();

  private:
    struct Request {
        int car, conn;
        std::uint64_t ticket;
        bool granted;
        bool ready;    // room after the junction and nothing on the curve
        bool passing;  // room after it, and what is on the curve is driving through
        bool barred;   // what is on the curve stands there (the player, a crashed car)
        float waited;  // seconds since asked
    };
    enum class Curve { Clear, Passing, Standing, Barred };
    struct PathPiece {
        int lane, conn;  // one of them is -1
        float from, to;
    };

    void pose(SimCar& c) const;
    void indexCars();
    int pickNext(int lane, int avoid = -1);
    void dropRequest(int car);
    void updateRequests(float dt);
    // Whether the start of `lane` has room for the car; `clearing` tells whether the cars
    // short of it are driving off, so that room comes soon.
    bool hasRoom(const SimCar& c, int lane, bool& clearing) const;
    // Whether an obstacle or a loose car covers the first `length` metres of a lane, or, with
    // `heldCars`, a car there held up by something standing.
    bool bodyOnStart(const SimCar& me, int lane, float length, bool heldCars) const;
    // Whether the car is the first on its lane, the one at the stop line.
    bool leads(int index) const;
    // What is on a junction curve: nothing, a car driving through, a car standing just past
    // the junction, or something standing that is not waiting its turn (the player, a crashed
    // car, a car held up by one).
    Curve onCurve(int index, int conn) const;
    // Whether an obstacle or a loose car is near enough a junction curve to be on it.
    bool bodyNear(int conn) const;
    // Whether the car's waiting request is kept back by something standing on its curve.
    bool barred(int index) const;
    // Metres free ahead along the path shifted `shift` metres left; `blocker` is the car index
    // in the way, -1 for none, -2 for an obstacle.
    float freePath(int index, float reach, float shift, int& blocker);
    void gatherCandidates(int index, const PathPiece* path, int pieces, float range, bool beside);
    bool standing(int index, int blocker) const;
    // Whether an obstacle on the car's way waits in a queue: a moving or waiting traffic car
    // close in front of it, going its way.
    bool queued(const Obstacle& o, const SimCar& me) const;
    bool yieldsToSiren(const SimCar& c) const;
    // Whether the car is going round in `lane`, the oncoming lane beside its own.
    bool goesRoundIn(const SimCar& c, int lane) const;
    bool sirenHolds(const SimCar& c, int junction) const;
    bool standsAtStart(const SimCar& me, int lane) const;
    bool sideClear(int index, float length) const;
    void goRound(int index, float free, int blocker, float dt);
    // Lane changes on roads with lanes the same way side by side: past a slower car, and into
    // the lane the next turn is taken from.
    void changeLanes(int index, float free, int blocker, float dt);
    bool changeClear(int index, int lane, float gap) const;
    void moveToLane(int index, int lane);
    // The next lane for a car on `lane`, taken from its own turns or those of the lanes beside
    // it going the same way (then `wantLane` tells which).
    void chooseNext(SimCar& c);
    void advance(int index, float dt);
    engine::Vec3 pathPoint(const PathPiece* path, int pieces, float d, bool& past) const;

    std::shared_ptr<const RoadGraph> graph_;
    LaneConnectors connectors_;
    Settings settings_;
    std::vector<SimCar> cars_;
    std::vector<Obstacle> obstacles_;
    std::optional<Siren> siren_;
    std::vector<Request> requests_;  // in the order asked
    // Who is where, rebuilt each step into kept storage: per lane the cars on it or on a curve
    // from or into it, per junction the cars on its curves or at its stop lines, and the cars
    // physics moves (anywhere). A car looks only at the lanes and junction on its own path.
    std::vector<std::vector<int>> byLane_;
    std::vector<std::vector<int>> byJunction_;
    std::vector<int> loose_;
    std::vector<int> laneStart_, laneEnd_;  // per lane: the junction at each end, or -1
    std::vector<int> beside_;               // per lane: the lane on its left (either way), or -1 ...
    std::vector<float> besideGap_;          // ... metres between their centres ...
    std::vector<bool> besideOncoming_;      // ... and whether it runs the other way
    // Per lane: the lanes beside it going the same way on its left and right, or -1, and
    // metres to their centres (left positive).
    std::vector<int> sameLeft_, sameRight_;
    std::vector<float> sameLeftGap_, sameRightGap_;
    std::vector<int> seen_;  // per car: the step it was last looked at, by freePath
    // The stretches of lane findSpot draws from (a lane, the metres along it from and to) and
    // their lengths summed up to each, kept storage.
    struct Stretch {
        int lane;
        float from, to;
    };
    std::vector<Stretch> spotStretches_;
    std::vector<float> spotUpTo_;
    // What the kept stretches were gathered for and their total: the sweep reads only the
    // graph, which never changes, so the same question (asked every frame while spawning
    // fails) gets the same answer without walking every lane again.
    struct SpotQuery {
        engine::Vec3 from;
        float distance, margin;
        bool operator==(const SpotQuery&) const = default;
    };
    std::optional<SpotQuery> spotQuery_;
    float spotTotal_ = 0;
    // Fills spotStretches_ with the part within `distance` of `from` of each lane long enough
    // to take a car, short of its ends by `margin` of its length; gives their total length.
    float gatherStretches(engine::Vec3 from, float distance, float margin);
    std::vector<int> candidates_;
    int visit_ = 0;
    std::uint64_t nextTicket_ = 1;
    std::uint32_t rng_;
};

template <class F>
std::optional<LanePoint> TrafficSim::findSpot(engine::Vec3 from, float minDistance, float maxDistance,
                                              float clearance, F wanted, Spacing spacing, Pick pick) {
    constexpr int kDraws = 48;
    const int n = static_cast<int>(graph_->lanes().size());
    if (n == 0) return std::nullopt;
    // Dense traffic takes more of each lane, still clear of the junctions.
    const float margin = spacing == Spacing::Wide ? 0.2f : 0.1f;
    auto tryAt = [&](int lane, float along) -> std::optional<LanePoint> {
        const engine::Vec3 p = graph_->pointAt(lane, along);
        const float d = glm::length(engine::Vec2(p.x - from.x, p.z - from.z));
        if (d < minDistance || d > maxDistance || !wanted(p)) return std::nullopt;
        if (spacing == Spacing::Wide ? !isFree(p, clearance) : !isFreeOnLane(lane, p, clearance))
            return std::nullopt;
        return LanePoint{lane, along, p, d};
    };
    auto share = [&] { return static_cast<float>(random() % 1000) / 1000.f; };
    const float total = pick == Pick::ByLength ? gatherStretches(from, maxDistance, margin) : 0.f;
    if (total > 0)
        for (int k = 0; k < kDraws; ++k) {
            const float metre = total * static_cast<float>(random() % 100000) / 100000.f;
            const auto at = std::upper_bound(spotUpTo_.begin(), spotUpTo_.end(), metre) - spotUpTo_.begin();
            const Stretch& s =
                spotStretches_[std::min(static_cast<std::size_t>(at), spotStretches_.size() - 1)];
            if (auto spot = tryAt(s.lane, s.from + (s.to - s.from) * share())) return spot;
        }
    const int first = static_cast<int>(random() % static_cast<std::uint32_t>(n));
    for (int k = 0; k < n; ++k) {
        const int lane = (first + k) % n;
        const float length = graph_->lane(lane).length;
        if (length < 12.f) continue;
        for (int tries = 0; tries < 3; ++tries)
            if (auto spot = tryAt(lane, length * (margin + (1 - 2 * margin) * share()))) return spot;
    }
    return std::nullopt;
}

}  // namespace traffic
