// Traffic lane followers: keeping distance, stopping behind what stands on their lane, and
// taking turns at junctions so that no two cars ever overlap.
#include "packages/traffic/traffic_sim.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "packages/traffic/road_graph_json.h"

namespace {

using engine::Vec3;
using traffic::CarSize;
using traffic::RoadGraph;
using traffic::TrafficSim;

// One simulated step of a 60th of a second, so the loops below write their length as 60 times a
// number of seconds: 60 * 180 steps are three minutes.
constexpr float kDt = 1.f / 60.f;

// Reads the JSON into a graph that is still mutable, then hands it out as const so that several
// sims can share it. A read error is recorded as a test failure, but the graph is returned all the
// same, because gtest's ASSERT macros cannot be used in a function that returns a value.
std::shared_ptr<const RoadGraph> graphFrom(const nlohmann::json& j) {
    auto g = std::make_shared<RoadGraph>();
    std::vector<std::string> errors;
    traffic::readRoadGraph(j, "test.json", *g, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return g;
}

std::shared_ptr<const RoadGraph> cityGraph() {
    std::ifstream in(std::string(CP_CONTENT_DIR) + "/city/road_graph.json");
    std::stringstream text;
    text << in.rdbuf();
    return graphFrom(nlohmann::json::parse(text.str()));
}

// A plus-shaped crossing: four arms of two-way road meeting at (0, 0), every arm ending in a
// turning loop, so cars from all four sides meet at the one junction again and again.
std::shared_ptr<const RoadGraph> crossing() {
    nlohmann::json lanes = nlohmann::json::array(), junctions = nlohmann::json::array();
    struct Arm {
        const char* name;
        float dx, dz;
    };
    const Arm arms[] = {{"N", 0, 1}, {"E", 1, 0}, {"S", 0, -1}, {"W", -1, 0}};
    nlohmann::json centre = nlohmann::json::array();
    for (const Arm& a : arms) {
        // Right-hand traffic: outbound on the right of the arm's direction, inbound on the left.
        const float rx = a.dz * 1.75f, rz = -a.dx * 1.75f;
        const float near = 5, far = 60;
        lanes.push_back(
            {{"id", std::string(a.name) + "_out"},
             {"points", {{a.dx * near + rx, 0, a.dz * near + rz}, {a.dx * far + rx, 0, a.dz * far + rz}}}});
        lanes.push_back(
            {{"id", std::string(a.name) + "_in"},
             {"points", {{a.dx * far - rx, 0, a.dz * far - rz}, {a.dx * near - rx, 0, a.dz * near - rz}}}});
        junctions.push_back(
            {{"id", std::string("end_") + a.name},
             {"connections", nlohmann::json::array({nlohmann::json::array(
                                 {std::string(a.name) + "_out", std::string(a.name) + "_in"})})}});
        for (const Arm& b : arms)
            if (&a != &b)
                centre.push_back(
                    nlohmann::json::array({std::string(a.name) + "_in", std::string(b.name) + "_out"}));
    }
    junctions.push_back({{"id", "centre"}, {"connections", centre}});
    return graphFrom({{"lanes", lanes}, {"junctions", junctions}, {"entries", nlohmann::json::array()}});
}

// Pairs of cars whose boxes overlap now.
int overlaps(const TrafficSim& sim) {
    // The inner loop starts at i + 1, so a pair is counted once and a car is not tested against
    // itself: 12 cars make 66 pairs.
    int n = 0;
    const auto& cars = sim.cars();
    for (std::size_t i = 0; i < cars.size(); ++i)
        for (std::size_t k = i + 1; k < cars.size(); ++k)
            if (TrafficSim::overlap(cars[i].position, cars[i].forward, cars[i].size, cars[k].position,
                                    cars[k].forward, cars[k].size))
                ++n;
    return n;
}

TEST(TrafficSim, StopsBehindAStoppedCarAndBehindThePlayer) {
    const auto g = crossing();
    const int lane = g->laneIndex("N_out");
    struct Case {
        const char* label;
        bool player;
    };
    for (const Case& c : {Case{"a car held still", false}, Case{"the player's car", true}}) {
        TrafficSim sim(g);
        const int follower = sim.addCar({}, lane, 2);
        // N_out runs along z, so the gap further down can be taken from z alone. It starts at z =
        // 5, which puts this point at z = 45, well ahead of the follower at 2 along the lane.
        const Vec3 at = g->pointAt(lane, 40);
        if (c.player) {
            sim.setObstacles({{at, {0, 0, 1}, {}}});
        } else {
            const int held = sim.addCar({}, lane, 40);
            // The gap is measured from `at` and not from this car, so the case relies on the
            // released car staying where it was put.
            sim.release(held);
        }
        for (int i = 0; i < 60 * 20; ++i) sim.step(kDt);
        const auto& f = sim.car(follower);
        // Bumper to bumper: 2.35 is taken off for each car's half length. The limits of 0.5 and 4
        // therefore mean centres between 5.2 and 8.7 apart, with the follower resting between z =
        // 36.3 and 39.8.
        const float gap = (at.z - 2.35f) - (f.position.z + 2.35f);
        EXPECT_LT(f.speed, 0.05f) << c.label;
        EXPECT_GT(gap, 0.5f) << c.label;
        EXPECT_LT(gap, 4.f) << c.label;
    }
}

TEST(TrafficSim, ThePlayerIsSeenHoweverManyCarsStandNear) {
    // Eighty cars pushed off the road beside the lane, all within reach of the follower's
    // look ahead: none of them is on its path, the player's car across it is.
    const auto g = crossing();
    const int lane = g->laneIndex("N_out");
    TrafficSim sim(g);
    const int follower = sim.addCar({}, lane, 2);
    for (int i = 0; i < 80; ++i) {
        const int c = sim.addCar({}, g->laneIndex("E_out"), 30);
        sim.release(c);
        sim.setPose(c, {12.f + static_cast<float>(i % 4) * 3.f, 0, 5.f + static_cast<float>(i / 4) * 2.5f},
                    {0, 0, 1});
    }
    const Vec3 at = g->pointAt(lane, 30);
    sim.setObstacles({{at, {1, 0, 0}, {}}});
    for (int i = 0; i < 60 * 20; ++i) sim.step(kDt);
    const auto& f = sim.car(follower);
    EXPECT_LT(f.speed, 0.05f);
    EXPECT_LT(f.position.z + 2.35f, at.z - 1.f) << "stopped short of the player's car";
}

// A 300 m straight north with a loop back: "twoLane" gives it two northbound lanes (the left
// one "L"), otherwise one northbound lane "R" with the southbound "S" beside it.
std::shared_ptr<const RoadGraph> straight(bool twoLane) {
    auto lane = [](const char* id, float x0, float z0, float x1, float z1) {
        return nlohmann::json{{"id", id}, {"points", {{x0, 0, z0}, {x1, 0, z1}}}};
    };
    auto join = [](const char* id, std::vector<std::pair<const char*, const char*>> c) {
        nlohmann::json list = nlohmann::json::array();
        for (auto& [a, b] : c) list.push_back({a, b});
        return nlohmann::json{{"id", id}, {"connections", list}};
    };
    nlohmann::json lanes = nlohmann::json::array(), junctions = nlohmann::json::array();
    lanes.push_back(lane("R", 1.75f, 0, 1.75f, 300));
    if (twoLane) {
        lanes.push_back(lane("L", -1.75f, 0, -1.75f, 300));
        lanes.push_back(lane("S", 40, 310, 40, -10));
        lanes.push_back(lane("Top", 1.75f, 310, 40, 310));
        lanes.push_back(lane("Bottom", 40, -10, 1.75f, -10));
        junctions.push_back(join("top", {{"R", "Top"}, {"L", "Top"}}));
        junctions.push_back(join("right", {{"Top", "S"}}));
        junctions.push_back(join("bottom", {{"S", "Bottom"}}));
        junctions.push_back(join("left", {{"Bottom", "R"}, {"Bottom", "L"}}));
    } else {
        lanes.push_back(lane("S", -1.75f, 300, -1.75f, 0));
        junctions.push_back(join("top", {{"R", "S"}}));
        junctions.push_back(join("bottom", {{"S", "R"}}));
    }
    return graphFrom({{"lanes", lanes}, {"junctions", junctions}, {"entries", nlohmann::json::array()}});
}

TEST(TrafficSim, CarsGoRoundWhatStandsOnTheirLane) {
    // Something stands across the right lane for a minute: the player's car, or a crashed
    // car. Every car that comes up to it is past it within 10 s, and none stands 20 s.
    struct Case {
        const char* label;
        bool twoLane, crashedCar;
    };
    for (const Case& c :
         {Case{"two lanes, the player", true, false}, Case{"oncoming lane, the player", false, false},
          Case{"two lanes, a crashed car", true, true}}) {
        const auto g = straight(c.twoLane);
        const int r = g->laneIndex("R");
        TrafficSim sim(g, 5);
        const Vec3 at = g->pointAt(r, 150);
        if (c.crashedCar) {
            const int crashed = sim.addCar({}, r, 150);
            sim.release(crashed);
            sim.setPose(crashed, at, {0.3f, 0, 1});
        } else {
            sim.setObstacles({{at, {0.3f, 0, 0.95f}, {}}});
        }
        for (float along : {20.f, 60.f, 100.f}) sim.addCar({}, r, along);
        sim.addCar({}, g->laneIndex("S"), c.twoLane ? 100.f : 200.f);
        const int first = c.crashedCar ? 1 : 0;
        std::vector<float> arrived(sim.cars().size(), -1.f);
        int passed = 0;
        float worstWait = 0, worstStill = 0;
        for (int i = 0; i < 60 * 60; ++i) {
            sim.step(kDt);
            const float t = static_cast<float>(i) * kDt;
            for (std::size_t k = static_cast<std::size_t>(first); k < sim.cars().size(); ++k) {
                const auto& car = sim.cars()[k];
                worstStill = std::max(worstStill, car.still);
                const bool onR = car.conn < 0 && car.lane == r;
                if (onR && arrived[k] < 0 && car.along > 150 - 15 && car.along < 150) arrived[k] = t;
                if (arrived[k] >= 0 && (!onR || car.along > 156)) {
                    worstWait = std::max(worstWait, t - arrived[k]);
                    arrived[k] = -1;
                    ++passed;
                }
                if (arrived[k] >= 0) worstWait = std::max(worstWait, t - arrived[k]);
            }
            ASSERT_EQ(overlaps(sim), 0) << c.label << " at " << t << " s";
        }
        EXPECT_GE(passed, 3) << c.label;
        EXPECT_LE(worstWait, 10.f) << c.label;
        EXPECT_LT(worstStill, 20.f) << c.label;
    }
}

TEST(TrafficSim, CarsMeetingAtAJunctionNeverOverlap) {
    // Cars from every side for ten minutes of game time; each step counts overlapping pairs.
    const auto g = crossing();
    TrafficSim sim(g, 7);
    for (const char* arm : {"N", "E", "S", "W"}) {
        sim.addCar({}, g->laneIndex(std::string(arm) + "_in"), 10);
        sim.addCar({}, g->laneIndex(std::string(arm) + "_in"), 30);
        sim.addCar({2.9f, 1.1f}, g->laneIndex(std::string(arm) + "_out"), 30);
    }
    int bad = 0, crossings = 0;
    std::vector<int> lastLane(sim.cars().size());
    for (int i = 0; i < 60 * 600; ++i) {
        sim.step(kDt);
        bad += overlaps(sim);
        for (std::size_t c = 0; c < sim.cars().size(); ++c) {
            if (sim.cars()[c].lane != lastLane[c] && g->lane(sim.cars()[c].lane).id.ends_with("_out"))
                ++crossings;
            lastLane[c] = sim.cars()[c].lane;
        }
    }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(crossings, 100) << "the junction kept its traffic moving";
}

TEST(TrafficSim, NoJunctionEverLocksItsCars) {
    // Small fixtures where cars once held each other at the crossing for good: every car
    // crosses the centre again and again, none stands 20 s, none overlaps another.
    struct Case {
        const char* label;
        int perArm;         // cars queued on each arm's way in
        bool playerOnEast;  // the player stands on the east way out for 20 s, its queue reaching the centre
        bool playerInside;  // the player stands in the middle of the junction
    };
    for (const Case& c : {Case{"four cars arrive at once", 1, false, false},
                          Case{"queues of four on every side", 4, false, false},
                          Case{"a queue backs up into the junction", 2, true, false},
                          Case{"the player stopped inside the junction", 3, false, true}}) {
        const auto g = crossing();
        TrafficSim sim(g, 11);
        if (c.playerOnEast) sim.setObstacles({{g->pointAt(g->laneIndex("E_out"), 20), {1, 0, 0}, {}}});
        if (c.playerInside) sim.setObstacles({{{0.4f, 0, 0.3f}, {0.8f, 0, 0.6f}, {}}});
        for (const char* arm : {"N", "E", "S", "W"})
            for (int k = 0; k < c.perArm; ++k)
                sim.addCar(k % 2 ? CarSize{2.9f, 1.1f} : CarSize{}, g->laneIndex(std::string(arm) + "_in"),
                           50.f - 9.f * static_cast<float>(k));
        const auto n = sim.cars().size();
        std::vector<int> crossings(n, 0), lastLane(n);
        std::vector<float> sinceCrossing(n, 0.f);
        float worstStill = 0, worstGap = 0;
        for (std::size_t k = 0; k < n; ++k) lastLane[k] = sim.cars()[k].lane;
        for (int i = 0; i < 60 * 180; ++i) {
            if (c.playerOnEast && i == 60 * 20) sim.clearObstacles();
            sim.step(kDt);
            for (std::size_t k = 0; k < n; ++k) {
                const auto& car = sim.cars()[k];
                worstStill = std::max(worstStill, car.still);
                sinceCrossing[k] += kDt;
                if (car.lane != lastLane[k] && g->lane(car.lane).id.ends_with("_out")) {
                    ++crossings[k];
                    worstGap = std::max(worstGap, sinceCrossing[k]);
                    sinceCrossing[k] = 0;
                }
                lastLane[k] = car.lane;
            }
            ASSERT_EQ(overlaps(sim), 0) << c.label << " at " << static_cast<float>(i) * kDt << " s";
        }
        for (std::size_t k = 0; k < n; ++k) worstGap = std::max(worstGap, sinceCrossing[k]);
        EXPECT_GE(*std::min_element(crossings.begin(), crossings.end()), 2) << c.label;
        EXPECT_LT(worstGap, 90.f) << c.label << ": seconds between one car's crossings";
        EXPECT_LT(worstStill, 20.f) << c.label;
    }
}

TEST(TrafficSim, CityTrafficNeverOverlapsAndKeepsMoving) {
    const auto g = cityGraph();
    TrafficSim sim(g, 3);
    for (int i = 0; i < 40; ++i) {
        // The search runs again after each car is added, and its filter turns no position down.
        // The assertion has to stop the test here, because the spot is dereferenced next.
        auto spot = sim.findSpot({0, 0, 0}, 0, 1e4f, 14.f, [](Vec3) { return true; });
        ASSERT_TRUE(spot);
        sim.addCar(i % 5 == 0 ? CarSize{2.9f, 1.1f} : CarSize{}, spot->lane, spot->along);
    }
    int bad = 0;
    float driven = 0;
    for (int i = 0; i < 60 * 180; ++i) {
        sim.step(kDt);
        bad += overlaps(sim);
        // Speed times step length, summed over all cars, gives the total distance driven in
        // metres.
        for (const auto& c : sim.cars()) driven += c.speed * kDt;
    }
    EXPECT_EQ(bad, 0);
    int stuck = 0;
    // Adds one for each car over the limit at the end of the run. The average below could hide a
    // single blocked car behind 39 moving ones.
    for (const auto& c : sim.cars()) stuck += c.still > 30.f;
    EXPECT_EQ(stuck, 0);
    // 180 seconds at 5 metres a second, so the 40 cars must average more than 900 metres each.
    EXPECT_GT(driven / 40.f, 180.f * 5.f) << "metres per car in three minutes";
}

TEST(TrafficSim, CarsAheadOfASirenPullOverAndSlowAndDriveOnOnceItIsOff) {
    // A one-lane road north; the siren car stands on it at 20 m. Cars 40 and 55 m up the lane
    // are within its reach, the one at 120 m is not.
    const auto g = straight(false);
    const int r = g->laneIndex("R");
    TrafficSim sim(g, 3);
    const int near1 = sim.addCar({}, r, 40), near2 = sim.addCar({}, r, 55), far = sim.addCar({}, r, 120);
    sim.setSiren(traffic::Siren{g->pointAt(r, 20), {0, 0, 1}, 0});
    for (int i = 0; i < 60 * 4; ++i) sim.step(kDt);
    const float yieldSpeed = TrafficSim::Settings{}.yieldSpeed;
    for (int k : {near1, near2}) {
        SCOPED_TRACE(k);
        const auto& c = sim.car(k);
        EXPECT_LE(c.speed, yieldSpeed + 0.01f);
        EXPECT_GT(c.speed, 0.5f) << "it creeps on";
        EXPECT_LT(c.offset, -0.4f) << "at the right edge of its lane";
        EXPECT_GT(c.offset, -0.8f) << "still in its lane";
    }
    EXPECT_GT(sim.car(far).speed, 2 * yieldSpeed) << "out of reach: ordinary traffic";
    EXPECT_EQ(sim.car(far).offset, 0.f);

    sim.setSiren(std::nullopt);
    for (int i = 0; i < 60 * 3; ++i) sim.step(kDt);
    for (int k : {near1, near2}) {
        EXPECT_EQ(sim.car(k).offset, 0.f) << k;
        EXPECT_GT(sim.car(k).speed, 2 * yieldSpeed) << k;
    }
}

TEST(TrafficSim, AJunctionGivesWayToASirenComingUpToIt) {
    // A car at the east arm's stop line of the crossing; the siren car comes down the north arm
    // at 8 m/s from 40 m out and drives through. A car ahead of it on its way goes on.
    const auto g = crossing();
    const int east = g->laneIndex("E_in"), north = g->laneIndex("N_in");
    for (const bool siren : {false, true}) {
        SCOPED_TRACE(siren ? "siren on" : "siren off");
        TrafficSim sim(g, 7);
        const int side = sim.addCar({}, east, g->lane(east).length - 3);
        const int ahead = sim.addCar({}, north, g->lane(north).length - 3);
        float sideEntered = -1, aheadEntered = -1;
        for (int i = 0; i < 60 * 12; ++i) {
            const float t = static_cast<float>(i) * kDt;
            if (siren) sim.setSiren(traffic::Siren{{-1.75f, 0, 40 - 8 * t}, {0, 0, -1}, 8});
            sim.step(kDt);
            if (sideEntered < 0 && sim.car(side).conn >= 0) sideEntered = t;
            if (aheadEntered < 0 && sim.car(ahead).conn >= 0) aheadEntered = t;
        }
        ASSERT_GE(sideEntered, 0.f) << "it crosses in the end";
        EXPECT_GE(aheadEntered, 0.f);
        if (siren) {
            EXPECT_GT(sideEntered, (40 + 12) / 8.f) << "not before the siren car is through";
            EXPECT_LT(aheadEntered, 4.f) << "the car ahead of the siren clears its way";
        } else {
            EXPECT_LT(sideEntered, 4.f);
        }
    }
}

TEST(TrafficSim, NobodyTurnsIntoTheOncomingLaneWhileACarGoesRoundInIt) {
    // The player stands on the northbound lane 30 m before the top turn; a car held behind it
    // goes round in the southbound lane. Only then does a car come to the top's stop line,
    // about to turn into that southbound lane: it waits, and neither ever stands for good.
    const auto g = straight(false);
    const int r = g->laneIndex("R"), south = g->laneIndex("S");
    TrafficSim sim(g, 11);
    sim.setObstacles({{g->pointAt(r, 270), {0, 0, 1}, {}}});
    const int round = sim.addCar({}, r, 245);
    int turning = -1;
    float worstStill = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        sim.step(kDt);
        if (turning < 0 && sim.car(round).offsetTarget > 0)
            turning = sim.addCar({}, r, g->lane(r).length - 3);
        ASSERT_EQ(overlaps(sim), 0) << "at " << static_cast<float>(i) * kDt << " s";
        for (const auto& c : sim.cars()) worstStill = std::max(worstStill, c.still);
    }
    ASSERT_GE(turning, 0) << "the car went round";
    EXPECT_TRUE(sim.car(round).lane != r || sim.car(round).along > 275) << "past the player";
    EXPECT_TRUE(sim.car(turning).lane == south && sim.car(turning).along > 60) << "down the southbound lane";
    EXPECT_LT(worstStill, 20.f);
}

TEST(TrafficSim, AQuickerCarOvertakesASlowOneOnTheLaneBeside) {
    // Two lanes north: a slow car 40 m ahead of a quick one on the right lane.
    const auto g = straight(true);
    const int r = g->laneIndex("R"), l = g->laneIndex("L");
    TrafficSim sim(g, 4);
    const int quick = sim.addCar({}, r, 20), slow = sim.addCar({}, r, 60);
    sim.setPace(slow, 0.5f);
    bool changed = false, passed = false;
    for (int i = 0; i < 60 * 25; ++i) {
        sim.step(kDt);
        ASSERT_EQ(overlaps(sim), 0) << "at " << static_cast<float>(i) * kDt << " s";
        const auto& q = sim.car(quick);
        changed = changed || (q.conn < 0 && q.lane == l);
        passed = passed || (changed && q.position.z > sim.car(slow).position.z + 6.f);
    }
    EXPECT_TRUE(changed) << "into the left lane";
    EXPECT_TRUE(passed) << "and past the slow car";
    EXPECT_EQ(sim.car(slow).lane, r) << "the slow car keeps its lane";
}

TEST(TrafficSim, CarsTakeTheLaneTheirNextTurnIsTakenFrom) {
    // Two lanes north: only the right one turns east, only the left one west. Cars starting on
    // the right lane that go west have changed lanes; none is left standing at the stop line.
    const auto lane = [](const char* id, float x0, float z0, float x1, float z1) {
        return nlohmann::json{{"id", id}, {"points", {{x0, 0, z0}, {x1, 0, z1}}}};
    };
    nlohmann::json lanes =
        nlohmann::json::array({lane("R", 1.75f, 0, 1.75f, 150), lane("L", -1.75f, 0, -1.75f, 150),
                               lane("East", 8, 155, 80, 155), lane("West", -8, 158, -80, 158)});
    nlohmann::json junctions = nlohmann::json::array(
        {{{"id", "end"},
          {"connections", nlohmann::json::array({nlohmann::json::array({"R", "East"}),
                                                 nlohmann::json::array({"L", "West"})})}}});
    const auto g =
        graphFrom({{"lanes", lanes}, {"junctions", junctions}, {"entries", nlohmann::json::array()}});
    int west = 0, east = 0;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        TrafficSim sim(g, seed);
        const int car = sim.addCar({}, g->laneIndex("R"), 5);
        for (int i = 0; i < 60 * 25; ++i) sim.step(kDt);
        const auto& c = sim.car(car);
        west += c.conn < 0 && c.lane == g->laneIndex("West");
        east += c.conn < 0 && c.lane == g->laneIndex("East");
    }
    EXPECT_GT(west, 0) << "some changed to the left lane to turn west";
    EXPECT_GT(east, 0);
    EXPECT_EQ(west + east, 16) << "every car took a turn";
}

TEST(TrafficSim, ABusyCrossingKeepsItsQueuesMoving) {
    // Queues on three or four ways in at once, for three minutes: a car waiting its turn keeps
    // its place against later ones whose ways come near (it once missed every gap for 20 s and
    // more), a car that has the junction drives through without stopping in it, and no car
    // stands 20 s.
    for (const int arms : {3, 4}) {
        const auto g = crossing();
        TrafficSim sim(g, 11);
        const char* names[] = {"N", "E", "S", "W"};
        for (int a = 0; a < arms; ++a)
            for (int k = 0; k < 5; ++k)
                sim.addCar(k % 2 ? CarSize{2.9f, 1.1f} : CarSize{},
                           g->laneIndex(std::string(names[a]) + "_in"), 50.f - 9.f * static_cast<float>(k));
        const auto n = sim.cars().size();
        std::vector<float> standingInside(n, 0.f);
        float worstStill = 0, worstInside = 0;
        for (int i = 0; i < 60 * 180; ++i) {
            sim.step(kDt);
            for (std::size_t k = 0; k < n; ++k) {
                const auto& car = sim.cars()[k];
                worstStill = std::max(worstStill, car.still);
                standingInside[k] = car.conn >= 0 && car.speed < 0.3f ? standingInside[k] + kDt : 0.f;
                worstInside = std::max(worstInside, standingInside[k]);
            }
        }
        EXPECT_LT(worstStill, 20.f) << arms << " ways in";
        EXPECT_LT(worstInside, 0.5f) << arms << " ways in: seconds stood inside the junction";
    }
}

TEST(TrafficSim, ACarWhoseWayOnFillsUpStopsAtTheLineNotInTheJunction) {
    // The crossing was granted while the car came up to it; then the player stops just past
    // the junction. The car gives its turn back and waits at the stop line, where it blocks
    // no one's way across, and goes once the player has driven off.
    const auto g = straight(false);
    const int r = g->laneIndex("R"), s = g->laneIndex("S");
    TrafficSim sim(g, 5);
    const int car = sim.addCar({}, r, 240);
    int i = 0;
    for (; i < 60 * 20 && sim.car(car).holds < 0; ++i) sim.step(kDt);
    ASSERT_GE(sim.car(car).holds, 0) << "the crossing was granted";
    ASSERT_LT(sim.car(car).along, 300 - 12.f) << "while the car came up to it";
    sim.setObstacles({{g->pointAt(s, 4), g->directionAt(s, 4), {}}});
    for (int k = 0; k < 60 * 15; ++k) {
        sim.step(kDt);
        ASSERT_LT(sim.car(car).conn, 0) << "inside the junction at " << static_cast<float>(k) * kDt << " s";
    }
    EXPECT_GT(sim.car(car).still, 5.f);
    sim.clearObstacles();
    for (int k = 0; k < 60 * 10 && sim.car(car).lane != s; ++k) sim.step(kDt);
    EXPECT_EQ(sim.car(car).lane, s) << "through once the way is free";
}

TEST(TrafficSim, ACarInTheJunctionLooksAheadNotBackAlongTheLaneItCameFrom) {
    // The player follows a traffic car down the north arm; the car crosses the junction and
    // drives off, whatever stands on the lane behind it (it once stopped in the middle of the
    // junction, taking the player behind it for something in its way).
    const auto g = crossing();
    const int in = g->laneIndex("N_in");
    TrafficSim sim(g, 3);
    const int car = sim.addCar({}, in, 40);
    sim.setObstacles({{g->pointAt(in, 4), g->directionAt(in, 4), {}}});
    float crossed = -1;
    for (int i = 0; i < 60 * 15 && crossed < 0; ++i) {
        sim.step(kDt);
        if (sim.car(car).conn < 0 && g->lane(sim.car(car).lane).id.ends_with("_out"))
            crossed = static_cast<float>(i) * kDt;
    }
    EXPECT_GE(crossed, 0) << "the car stood in the junction";
    EXPECT_LT(crossed, 8.f);
}

TEST(TrafficSim, ACarKnockedPastTheStopLineSettlesShortOfIt) {
    // Pushed nose first into the junction, it glides back behind the line rather than waiting
    // there across the ways of the others.
    const auto g = crossing();
    const int in = g->laneIndex("N_in");
    TrafficSim sim(g, 3);
    const int car = sim.addCar({}, in, 30);
    sim.release(car);
    sim.setPose(car, g->pointAt(in, g->lane(in).length) + Vec3(0.3f, 0, -0.8f), {0, 0, -1});
    sim.settle(car);
    EXPECT_EQ(sim.car(car).lane, in);
    EXPECT_LE(sim.car(car).along + sim.car(car).size.halfLength, g->lane(in).length);
}

TEST(TrafficSim, PlacesCarsByLaneLength) {
    // A short lane and one five times as long, both in reach: spots fall on them as their
    // lengths go, not half and half.
    auto lane = [](const char* id, float x, float length) {
        return nlohmann::json{{"id", id}, {"points", {{x, 0, 0}, {x, 0, length}}}};
    };
    const auto g = graphFrom({{"lanes", {lane("Short", 0, 40), lane("Long", 20, 200)}},
                              {"junctions", nlohmann::json::array()},
                              {"entries", nlohmann::json::array()}});
    TrafficSim sim(g, 9);
    int onLong = 0, all = 0;
    for (int i = 0; i < 400; ++i) {
        const auto spot = sim.findSpot(
            {10, 0, 50}, 0, 300, 0, [](Vec3) { return true; }, TrafficSim::Spacing::Wide,
            TrafficSim::Pick::ByLength);
        ASSERT_TRUE(spot);
        ++all;
        onLong += spot->lane == g->laneIndex("Long");
    }
    const float share = static_cast<float>(onLong) / static_cast<float>(all);
    EXPECT_GT(share, 0.75f);
    EXPECT_LT(share, 0.92f);
}

}  // namespace
