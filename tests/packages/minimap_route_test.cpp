// The minimap's route on a small road graph: when it searches again, and a car that the route
// follower drives along it to its end, stopping behind a car in the way.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "packages/minimap/minimap_camera.h"
#include "packages/minimap/minimap_renderer.h"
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
// car may also turn back unless `turnsAtCorners` is false.
RoadGraph square(bool turnsAtCorners = true) {
    // Side i runs from corner i to the next. Lane f0 goes east from (6, -1.75) to (94, -1.75), and
    // b0 comes back west at z +1.75. The route tests take their positions and lengths from these
    // numbers.
    RoadGraph g;
    const Vec3 corner[4] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
    int cw[4], ccw[4];
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = corner[i], b = corner[(i + 1) % 4];
        const Vec3 along = glm::normalize(b - a);
        const Vec3 right(along.z, 0, -along.x);
        // Lanes stop 6 m short of both corners, leaving 88 m of each 100 m side; the junction's
        // links bridge the gap.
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
    // The junction made here is at the end of side i. For i = 0 that is corner B: f0 goes on into
    // f1, and b1 into b0.
    for (int i = 0; i < 4; ++i) {
        traffic::Junction j;
        j.id = {'J', static_cast<char>('0' + (i + 1) % 4)};
        j.position = corner[(i + 1) % 4];
        const int at = g.addJunction(j);
        g.connect(at, cw[i], cw[(i + 1) % 4]);
        g.connect(at, ccw[(i + 1) % 4], ccw[i]);
        if (!turnsAtCorners) continue;
        // The turns back at the same corner: at B, f0 into b0 and b1 into f1.
        g.connect(at, cw[i], ccw[i]);
        g.connect(at, ccw[(i + 1) % 4], cw[(i + 1) % 4]);
    }
    return g;
}

// The route's object is a child of the one that carries the road network. The members are built in
// the order written, so map has to stay above routes, which takes it as its parent.
class RouteTest : public vehicletest::VehicleTest {
  protected:
    GameObject& map = engine.createObject("Map");
    GameObject& routes = engine.createObject("Routes", &map);
    GameObject& target = engine.createObject("Target");
    // Borrowed: the component belongs to the routes object. Switching that object off takes this
    // route out of use.
    minimap::Route* route = nullptr;

    RouteTest() {
        map.addComponent<traffic::RoadNetwork>().graph =
            Asset<RoadGraph>(std::make_shared<RoadGraph>(square()), "test/square.json");
        route = &routes.addComponent<minimap::Route>();
    }
};

TEST_F(RouteTest, SearchesAgainOnlyWhenAPointMovesALaneAwayOrTheStartStaysOffTheRoute) {
    GameObject& start = engine.createObject("Start");
    start.transform().setPosition({20, 0, -1.75f});  // on the lane along the south side, heading east
    start.transform().setEulerAngles({0, 90, 0});
    target.transform().setPosition({101.75f, 0, 60});  // on the east side, heading north
    route->startingPoint = Ref<GameObject>(&start);
    route->destinationPoint = Ref<GameObject>(&target);
    route->refresh();
    ASSERT_TRUE(route->active());
    EXPECT_EQ(route->searches(), 1);
    // 74 m to the lane's end at x = 94, about 11 m across the corner and 54 m from z = 6 to 60
    // make some 139 m, well within the tolerance.
    EXPECT_NEAR(route->remaining(), 74 + 60 + 2 * 1.75f + 0.5f, 6.f);  // along, round the corner, up

    struct Step {
        const char* label;
        GameObject* moved;
        Vec3 to;
        float seconds;  // since the step before
        // The total since the start of the test, not the searches made in this step.
        int searches;
    };
    // The rows build on each other, so their order matters. A start at z 3.6 is 5.35 m from the
    // lane at -1.75 and counts as off the route; one at -0.5 is 1.25 m away and does not. The
    // first spell off, 0.5 + 0.4 s, ends before a second is up and is forgotten on the way back.
    // The next, 0.6 + 0.5 s, passes a second and brings search 2. The destination needs no wait:
    // its 8 m move searches again with 0 s passed.
    const Step steps[] = {
        {"driving on along the route", &start, {60, 0, -1.75f}, 0.5f, 1},
        {"drifting within the lane", &start, {62, 0, -0.5f}, 0.5f, 1},
        {"the destination moving a little", &target, {101.f, 0, 62}, 0.5f, 1},
        {"the start moving to the other lane, a lane away", &start, {62, 0, 3.6f}, 0.5f, 1},
        {"still off the route under a second", &start, {62, 0, 3.6f}, 0.4f, 1},
        {"back on the route in time", &start, {63, 0, -1.75f}, 0.1f, 1},
        {"off again", &start, {64, 0, 3.6f}, 0.6f, 1},
        {"off the route for a second", &start, {64, 0, 3.6f}, 0.5f, 2},
        {"standing there", &start, {64, 0, 3.6f}, 2.f, 2},
        {"the destination moving a lane away", &target, {101.75f, 0, 70}, 0.f, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        s.moved->transform().setPosition(s.to);
        route->refresh(s.seconds);
        EXPECT_EQ(route->searches(), s.searches);
        EXPECT_TRUE(route->active());
    }
    // Kept from before the destination is cleared, to show that the negative value afterwards
    // comes from clearing it.
    const float left = route->remaining();
    route->destinationPoint.reset();
    route->refresh();
    EXPECT_FALSE(route->active()) << "a destination is needed";
    EXPECT_LT(route->remaining(), 0.f);
    EXPECT_GT(left, 0.f);
}

TEST_F(RouteTest, AGoalJustPassedAndInSightIsDrivenToStraightNotRoundTheBlock) {
    // Heading east on the south side, the goal 20 m back on the pavement: the lanes go round
    // by a corner; with a wall between, they are the only way.
    GameObject& start = engine.createObject("Start");
    start.transform().setPosition({60, 0, -1.75f});
    start.transform().setEulerAngles({0, 90, 0});
    target.transform().setPosition({40, 0, -6});
    route->startingPoint = Ref<GameObject>(&start);
    route->destinationPoint = Ref<GameObject>(&target);
    route->refresh();
    ASSERT_TRUE(route->active());
    // The goal is 20 m back and 4.25 m aside (z -6 against -1.75), so the straight line is about
    // 20.4 m; the way by the lanes is several times that.
    EXPECT_NEAR(route->remaining(), std::hypot(20.f, 4.25f), 0.5f);

    GameObject& wall = engine.createObject("Wall");
    // The wall is 12 m deep around z = -6, so it covers z -12 to 0. The straight line to the
    // goal's next place crosses x = 50 near z = -5.9, right in the wall.
    wall.transform().setPosition({50, 1, -6});
    wall.addComponent<BoxCollider>().setSize({1, 3, 12});
    // Placing the wall moves neither end of the route; this move is what brings on the new search
    // that meets it.
    target.transform().setPosition({40, 0, -10});  // a lane away: searched again
    route->refresh();
    ASSERT_TRUE(route->active());
    EXPECT_GT(route->remaining(), 60.f) << "round by the lanes";
}

TEST(RouteAhead, StartsOnTheLaneHeadedAlongAndTurnsBackOnlyWhenClearlyShorter) {
    // The square's south side: f0 runs east at z -1.75, b0 west at z +1.75.
    struct Case {
        const char* label;
        bool turnsAtCorners;
        Vec3 from, heading, to;
        const char* firstLane;
        bool turnsBack;
        // An upper bound that rules out the wrong way round, not the exact length.
        float lengthBelow;
    };
    // Going on from x = 80 takes 14 m to the lane's end, 3.5 m across and 64 m back to x = 30,
    // 81.5 m in all. Turning back at once would take about 50 m, yet that saving is not enough.
    // From x = 40 the same way round is 121.5 m against some 10 m, so there the car turns back.
    // With no turns at the corners, the 30 m back from x = 60 win as well.
    const Case cases[] = {
        {"heading east, nearer the westbound lane",
         true,
         {50, 0, 1},
         {1, 0, 0},
         {101.75f, 0, 60},
         "f0",
         false,
         120},
        {"heading west, nearer the eastbound lane",
         true,
         {50, 0, -1},
         {-1, 0, 0},
         {1.75f, 0, 60},
         "b0",
         false,
         120},
        {"across the road: the nearest lane",
         true,
         {50, 0, 1},
         {0, 0, 1},
         {101.75f, 0, 60},
         "b0",
         false,
         400},
        {"the end behind, no turn at the corners: turn back",
         false,
         {60, 0, -1.75f},
         {1, 0, 0},
         {30, 0, 1.75f},
         "b0",
         true,
         35},
        {"the end behind, a turn at the corner near: go on",
         true,
         {80, 0, -1.75f},
         {1, 0, 0},
         {30, 0, 1.75f},
         "f0",
         false,
         90},
        {"the end behind, the corner far: turn back",
         true,
         {40, 0, -1.75f},
         {1, 0, 0},
         {30, 0, 1.75f},
         "b0",
         true,
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RoadGraph g = square(c.turnsAtCorners);
        const auto r = traffic::routeAhead(g, c.from, c.heading, c.to);
        ASSERT_TRUE(r.found);
        EXPECT_EQ(g.lane(r.lanes.front()).id, c.firstLane);
        EXPECT_EQ(r.turnsBack, c.turnsBack);
        EXPECT_LT(r.length, c.lengthBelow);
    }
}

// The two renderers run side by side with one camera, and the big map is then closed while the
// route changes, so anything it kept from before would show up as a difference.
TEST_F(RouteTest, TheBigMapDrawsTheRouteTheMinimapDrawsEvenAfterItWasHidden) {
    GameObject& start = engine.createObject("Start");
    start.transform().setPosition({20, 0, -1.75f});
    start.transform().setEulerAngles({0, 90, 0});
    target.transform().setPosition({101.75f, 0, 60});
    route->startingPoint = Ref<GameObject>(&start);
    route->destinationPoint = Ref<GameObject>(&target);
    GameObject& view = engine.createObject("MapCamera");
    view.transform().setPosition({50, 0, 50});
    auto& cam = view.addComponent<minimap::MinimapCamera>();
    cam.size = 120;
    cam.rotate = false;
    auto& mini = engine.createObject("Minimap").addComponent<minimap::MinimapRenderer>();
    GameObject& bigHolder = engine.createObject("BigMap");
    auto& big = bigHolder.addComponent<minimap::MinimapRenderer>();
    big.showTraffic = true;
    // One camera and one frame for both maps make their bars comparable number for number.
    for (minimap::MinimapRenderer* r : {&mini, &big}) r->cameraToShow = Ref<minimap::MinimapCamera>(&cam);
    const UiRect frame{{0, 0}, {400, 400}};
    // Takes the centre and rotation of the items in the route's colour; other marks, such as the
    // big map's traffic, are left out of the comparison.
    auto bars = [&](const minimap::MinimapRenderer& r) {
        std::vector<UiDrawItem> items;
        r.addItems(frame, frame, Color(1.f), items);
        std::vector<std::pair<Vec2, float>> out;
        for (const auto& it : items)
            if (it.color == r.routeColour) out.emplace_back(it.rect.center(), it.rotation);
        return out;
    };
    seconds(1);
    ASSERT_TRUE(route->active());
    ASSERT_FALSE(bars(mini).empty());
    EXPECT_EQ(bars(big), bars(mini));

    // While the big map is closed the next stage's route takes over, up the west side.
    bigHolder.setActive(false);
    // Under the same map object as the first route, so it finds the same road network.
    GameObject& next = engine.createObject("NextRoutes", &map);
    GameObject& nextTarget = engine.createObject("NextTarget");
    nextTarget.transform().setPosition({1.75f, 0, 60});
    auto& second = next.addComponent<minimap::Route>();
    second.startingPoint = Ref<GameObject>(&start);
    second.destinationPoint = Ref<GameObject>(&nextTarget);
    // Leaves the second route as the only active one, so the minimap has to change over while the
    // big map is asleep.
    routes.setActive(false);
    seconds(2);
    const auto now = bars(mini);
    ASSERT_FALSE(now.empty());
    bigHolder.setActive(true);
    // About three frames: too short for a map that waits for a periodic look-up to catch up.
    seconds(0.05);
    EXPECT_EQ(bars(big), now) << "opened again, it shows the current route at once";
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

    // The way is about 139 m: 79 m to the end of the south side, 11 m round the corner and 49 m up
    // to z = 55. The time also has to cover coming to rest.
    seconds(30);
    ASSERT_TRUE(route->active());
    const Vec3 at = driven.transform().position();
    EXPECT_LT(glm::length(Vec2(at.x - 101.75f, at.z - 55)), 3.f) << at.x << ", " << at.z;
    EXPECT_LT(car(driven).speedKmh(), 1.f);

    // A car parked on the lane ahead: it stops behind it and waits.
    GameObject& parked = spawn("templates/vehicles/car_0.json", {101.75f, 0.5f, 85}, 0, false);
    // The parked car is put down first, so it is there before the follower sets off again. The new
    // end lies 10 m beyond it on the same lane, so the follower would run into it if it did not
    // look ahead.
    target.transform().setPosition({101.75f, 0, 95});
    seconds(15);
    const Vec3 behind = driven.transform().position();
    // Together the two bounds put the follower between z = 71 and 80.6, having left from about 55.
    // The check on the parked car shows that it was not pushed.
    EXPECT_LT(behind.z, 85 - 4.4f) << "never into the parked car";
    EXPECT_GT(behind.z, 85 - 14.f) << "it drove on up to it";
    EXPECT_NEAR(parked.transform().position().z, 85, 0.3f);
}

TEST_F(RouteTest, TellsTheMetresToTheNextJunctionOnTheWay) {
    GameObject& start = engine.createObject("Start");
    start.transform().setEulerAngles({0, 90, 0});
    target.transform().setPosition({101.75f, 0, 60});
    route->startingPoint = Ref<GameObject>(&start);
    route->destinationPoint = Ref<GameObject>(&target);
    struct Case {
        const char* label;
        Vec3 at, facing;
        // Counted from x = 91 on the south side: 91 - 20 = 71 and 91 - 85 = 6. At x = 97 that
        // point is already passed, and the end up the east side at z = 60 comes before the next
        // junction's zone, so both have none.
        float metres;  // negative: none
    };
    // The corner's junction counts from 9 m before its centre at (100, 0).
    const Case cases[] = {
        {"on the south side", {20, 0, -1.75f}, {0, 90, 0}, 71},
        {"close to the corner", {85, 0, -1.75f}, {0, 90, 0}, 6},
        {"in the corner", {97, 0, -1.75f}, {0, 90, 0}, -1},
        {"up the east side, the end before the next corner", {101.75f, 0, 20}, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        start.transform().setPosition(c.at);
        start.transform().setEulerAngles(c.facing);
        // Two seconds are more than the one second a start may stay off its route, so a jump
        // between cases is searched again at once.
        route->refresh(2.f);
        ASSERT_TRUE(route->active());
        if (c.metres < 0)
            EXPECT_LT(route->distanceToJunction(), 0.f);
        else
            EXPECT_NEAR(route->distanceToJunction(), c.metres, 2.5f);
    }
}

}  // namespace

namespace {

// Three phases in one run: the player too far behind, close behind, then standing still while the
// car drives off.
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
    // The car stops at twice this distance, so 60 m here.
    driver.leadDistance = 30;

    follower.transform().setPosition({-60, 0, -1.75f});  // 75 m behind: it waits
    seconds(4);
    EXPECT_LT(protocol.transform().position().x, 17.f);
    follower.transform().setPosition({5, 0, -1.75f});  // close behind: it drives
    // The gap is now about 10 m, so the car must set off, and cover over 15 m in these 4 s.
    seconds(4);
    const float moved = protocol.transform().position().x - 15;
    EXPECT_GT(moved, 15.f);
    // It never runs away: at twice the lead distance it has stopped again.
    follower.transform().setPosition({5, 0, -1.75f});
    // The player stays at x = 5 meanwhile. The route's end is about 127 m from there in a straight
    // line, so staying within 72 m means the car waited and did not simply arrive. The 12 m over
    // the 60 leave room for braking.
    seconds(20);
    const Vec3 at = protocol.transform().position();
    EXPECT_LT(glm::length(Vec2(at.x - 5, at.z + 1.75f)), 2 * 30 + 12.f) << at.x << ", " << at.z;
}

}  // namespace

namespace {

// The same trip is asked twice, on the plain graph and on the widened one, so the difference comes
// from the lane changes alone.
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
    // The one link goes from the inner lane to the west lane; the outer lane, where the trip
    // starts, has no way out.
    g.connect(g.addJunction(j), n0, w0);
    const Vec3 from(5.25f, 0, 10), to(-40, 0, 55);
    EXPECT_FALSE(traffic::shortestRoute(g, from, to).found) << "the traffic's graph keeps a car in its lane";
    const auto r = traffic::shortestRoute(minimap::withLaneChanges(g), from, to);
    ASSERT_TRUE(r.found);
    // The route passes straight from the outer lane to the west one, without listing the inner
    // lane between. The numbers come from g, so the widened graph has to keep the lanes' indexes
    // as they were.
    EXPECT_EQ(r.lanes, (std::vector<int>{n1, w0}));
}

}  // namespace
