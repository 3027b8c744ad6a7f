// The minimap's route on a small road graph: when it searches again, and a car that the route
// follower drives along it to its end, stopping behind a car in the way.
#include <gtest/gtest.h>

#include <cmath>

#include "packages/minimap/route.h"
#include "packages/minimap/route_driver.h"
#include "packages/minimap/route_graph.h"
#include "packages/traffic/road_network.h"
#include "tests/packages/vehicle_fixture.h"

namespace {

using namespace engine;
using traffic::Lane;
using traffic::RoadGraph;

// Two-lane streets round a 100 m square: A(0,0) B(100,0) C(100,100) D(0,100), a lane each way
// 1.75 m either side of the centre line (traffic keeps right), joined at the corners, where a
// car may also turn back.
RoadGraph square() {
    RoadGraph g;
    const Vec3 corner[4] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
    int cw[4], ccw[4];
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = corner[i], b = corner[(i + 1) % 4];
        const Vec3 along = glm::normalize(b - a);
        const Vec3 right(along.z, 0, -along.x);
        const Vec3 trimA = a + along * 6.f, trimB = b - along * 6.f;
        Lane fwd, back;
        const char digit = static_cast<char>('0' + i);
        fwd.id = {'f', digit};
        fwd.points = {trimA + right * 1.75f, trimB + right * 1.75f};
        back.id = {'b', digit};
        back.points = {trimB - right * 1.75f, trimA - right * 1.75f};
        cw[i] = g.addLane(fwd);
        ccw[i] = g.addLane(back);
    }
    for (int i = 0; i < 4; ++i) {
        traffic::Junction j;
        j.id = {'J', static_cast<char>('0' + (i + 1) % 4)};
        const int at = g.addJunction(j);
        g.connect(at, cw[i], cw[(i + 1) % 4]);
        g.connect(at, ccw[(i + 1) % 4], ccw[i]);
        g.connect(at, cw[i], ccw[i]);
        g.connect(at, ccw[(i + 1) % 4], cw[(i + 1) % 4]);
    }
    return g;
}

class RouteTest : public vehicletest::VehicleTest {
  protected:
    GameObject& map = engine.createObject("Map");
    GameObject& routes = engine.createObject("Routes", &map);
    GameObject& target = engine.createObject("Target");
    minimap::Route* route = nullptr;

    RouteTest() {
        map.addComponent<traffic::RoadNetwork>().graph =
            Asset<RoadGraph>(std::make_shared<RoadGraph>(square()), "test/square.json");
        route = &routes.addComponent<minimap::Route>();
    }
};

TEST_F(RouteTest, SearchesAgainOnlyWhenAPointMovesALaneAway) {
    GameObject& start = engine.createObject("Start");
    start.transform().setPosition({20, 0, -1.75f});    // on the lane along the south side, heading east
    target.transform().setPosition({101.75f, 0, 60});  // on the east side, heading north
    route->startingPoint = Ref<GameObject>(&start);
    route->destinationPoint = Ref<GameObject>(&target);
    route->refresh();
    ASSERT_TRUE(route->active());
    EXPECT_EQ(route->searches(), 1);
    EXPECT_NEAR(route->remaining(), 74 + 60 + 2 * 1.75f + 0.5f, 6.f);  // along, round the corner, up

    struct Step {
        const char* label;
        GameObject* moved;
        Vec3 to;
        int searches;
    };
    const Step steps[] = {
        {"driving on along the route", &start, {60, 0, -1.75f}, 1},
        {"drifting within the lane", &start, {62, 0, -0.5f}, 1},
        {"the destination moving a little", &target, {101.f, 0, 62}, 1},
        {"the start moving to the other lane, a lane away", &start, {62, 0, 3.6f}, 2},
        {"standing there", &start, {62, 0, 3.6f}, 2},
        {"the destination moving a lane away", &target, {101.75f, 0, 70}, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        s.moved->transform().setPosition(s.to);
        route->refresh();
        EXPECT_EQ(route->searches(), s.searches);
        EXPECT_TRUE(route->active());
    }
    const float left = route->remaining();
    route->destinationPoint.reset();
    route->refresh();
    EXPECT_FALSE(route->active()) << "a destination is needed";
    EXPECT_LT(route->remaining(), 0.f);
    EXPECT_GT(left, 0.f);
}

TEST_F(RouteTest, TheFollowerDrivesACarToTheEndAndStopsBehindACarInTheWay) {
    // The car starts on the south side heading east; the end is half way up the east side.
    GameObject& driven = spawn("templates/vehicles/car_0.json", {15, 0.5f, -1.75f}, 90, false);
    driven.getComponent<vehicles::CarController>()->StartEngine();
    target.transform().setPosition({101.75f, 0, 55});
    route->startingPoint = Ref<GameObject>(&driven);
    route->destinationPoint = Ref<GameObject>(&target);
    auto& driver = driven.addComponent<minimap::RouteDriver>();
    driver.route = Ref<minimap::Route>(route);

    seconds(30);
    ASSERT_TRUE(route->active());
    const Vec3 at = driven.transform().position();
    EXPECT_LT(glm::length(Vec2(at.x - 101.75f, at.z - 55)), 3.f) << at.x << ", " << at.z;
    EXPECT_LT(car(driven).speedKmh(), 1.f);

    // A car parked on the lane ahead: it stops behind it and waits.
    GameObject& parked = spawn("templates/vehicles/car_0.json", {101.75f, 0.5f, 85}, 0, false);
    target.transform().setPosition({101.75f, 0, 95});
    seconds(15);
    const Vec3 behind = driven.transform().position();
    EXPECT_LT(behind.z, 85 - 4.4f) << "never into the parked car";
    EXPECT_GT(behind.z, 85 - 14.f) << "it drove on up to it";
    EXPECT_NEAR(parked.transform().position().z, 85, 0.3f);
}

}  // namespace

namespace {

TEST_F(RouteTest, TheProtocolCarKeepsAPaceThePlayerCanFollow) {
    GameObject& protocol = spawn("templates/vehicles/protocol_car.json", {15, 0.5f, -1.75f}, 90, false);
    protocol.getComponent<vehicles::CarController>()->StartEngine();
    GameObject& follower = engine.createObject("PlayerCar");
    target.transform().setPosition({101.75f, 0, 80});
    route->startingPoint = Ref<GameObject>(&protocol);
    route->destinationPoint = Ref<GameObject>(&target);
    auto& driver = protocol.addComponent<minimap::RouteDriver>();
    driver.route = Ref<minimap::Route>(route);
    driver.player = Ref<GameObject>(&follower);
    driver.leadDistance = 30;

    follower.transform().setPosition({-60, 0, -1.75f});  // 75 m behind: it waits
    seconds(4);
    EXPECT_LT(protocol.transform().position().x, 17.f);
    follower.transform().setPosition({5, 0, -1.75f});  // close behind: it drives
    seconds(4);
    const float moved = protocol.transform().position().x - 15;
    EXPECT_GT(moved, 15.f);
    // It never runs away: at twice the lead distance it has stopped again.
    follower.transform().setPosition({5, 0, -1.75f});
    seconds(20);
    const Vec3 at = protocol.transform().position();
    EXPECT_LT(glm::length(Vec2(at.x - 5, at.z + 1.75f)), 2 * 30 + 12.f) << at.x << ", " << at.z;
}

}  // namespace

namespace {

TEST(RouteGraph, ADriverMayTakeTheTurnsOfTheLaneBesideIts) {
    // Two lanes north, side by side; only the inner one may turn left into the lane west.
    RoadGraph g;
    Lane inner, outer, west;
    inner.id = "N0";
    inner.points = {{1.75f, 0, 0}, {1.75f, 0, 50}};
    outer.id = "N1";
    outer.points = {{5.25f, 0, 0}, {5.25f, 0, 50}};
    west.id = "W0";
    west.points = {{-5, 0, 55}, {-60, 0, 55}};
    const int n0 = g.addLane(inner), n1 = g.addLane(outer), w0 = g.addLane(west);
    traffic::Junction j;
    j.id = "J";
    g.connect(g.addJunction(j), n0, w0);
    const Vec3 from(5.25f, 0, 10), to(-40, 0, 55);
    EXPECT_FALSE(traffic::shortestRoute(g, from, to).found) << "the traffic's graph keeps a car in its lane";
    const auto r = traffic::shortestRoute(minimap::withLaneChanges(g), from, to);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.lanes, (std::vector<int>{n1, w0}));
}

}  // namespace
