// The reset key in the real city: back on the road at rest, facing along the lane, never in a
// finishing zone; the helicopter over its last ring; the stuck hint.
#include <cmath>

#include "packages/helicopter/ring_sequence.h"
#include "packages/minimap/vehicle_reset.h"
#include "packages/traffic/road_network.h"
#include "engine/physics/rigidbody.h"
#include "vehicle_fixture.h"

namespace vehicletest {

using namespace engine;

namespace {

class ResetTest : public VehicleTest {
  protected:
    ResetTest() : city(place("templates/city/map.json")) {
        reset = city.getComponentInChildren<minimap::VehicleReset>();
        network = city.getComponentInChildren<traffic::RoadNetwork>();
    }
    void pressReset() {
        key("R", true);
        frames(2);
        key("R", false);
        frames(2);
    }
    // How far the vehicle stands from the nearest lane, and how well it faces along it.
    std::pair<float, float> onLane(const GameObject& v) const {
        const traffic::RoadGraph& g = *network->graph;
        const Vec3 p = v.transform().position();
        const traffic::LanePoint near = g.nearest(p);
        Vec3 along = g.pointAt(near.lane, near.along + 1.f) - g.pointAt(near.lane, std::max(0.f, near.along - 1.f));
        along.y = 0;
        Vec3 fwd = v.transform().forward();
        fwd.y = 0;
        return {near.distance, glm::dot(glm::normalize(along), glm::normalize(fwd))};
    }

    GameObject& city;
    minimap::VehicleReset* reset = nullptr;
    traffic::RoadNetwork* network = nullptr;
};

}  // namespace

TEST_F(ResetTest, ACarOffTheRoadComesBackAtRestOnTheNearestLaneFacingAlongIt) {
    ASSERT_TRUE(reset && network && network->graph);
    // Off the road in a block, turned across, rolling; the tank dry and the engine off.
    GameObject& v = spawn("templates/vehicles/car_0.json", {-40.f, 0.5f, 30.f}, 37.f);
    auto& c = car(v);
    c.useFuelConsumption = true;
    c.fuel = 0;
    frames(10);
    v.getComponent<Rigidbody>()->setVelocity({3.f, 0.f, 2.f});
    const float before = onLane(v).first;
    pressReset();
    const auto [gap, facing] = onLane(v);
    EXPECT_LT(gap, 0.6f) << "was " << before << " m from a lane";
    EXPECT_GT(facing, 0.98f);
    seconds(1);
    EXPECT_GT(v.transform().up().y, 0.95f) << "stands on its wheels";
    EXPECT_LT(c.speedKmh(), 1.f) << "at rest";
    EXPECT_FLOAT_EQ(c.fuel, 0.f) << "a dry tank stays dry";
    EXPECT_FALSE(c.engineRunning);
}

TEST_F(ResetTest, AResetNeverLandsInAFinishingZone) {
    GameObject& v = spawn("templates/vehicles/car_0.json", {-40.f, 0.5f, 30.f}, 0.f);
    frames(5);
    // A finishing zone over the lane point the car would come back to.
    pressReset();
    const Vec3 first = v.transform().position();
    GameObject& zone = engine.createObject("Finish");
    zone.setTag("Levelcomplete");
    zone.transform().setPosition(first);
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({10.f, 4.f, 10.f});
    box.setIsTrigger(true);
    v.transform().setPosition({-40.f, 0.5f, 30.f});
    frames(2);
    pressReset();
    const Vec3 now = v.transform().position();
    EXPECT_GT(glm::length(Vec3(now.x - first.x, 0.f, now.z - first.z)), 5.f + 0.5f * std::hypot(10.f, 10.f) - 1.f);
    EXPECT_LT(onLane(v).first, 0.6f) << "still on a lane";
}

TEST_F(ResetTest, TheHelicopterHoversTenMetresOverItsLastRingOrItsStart) {
    GameObject& heli = spawn("templates/vehicles/chinock.json", {-40.f, 0.5f, 30.f}, 90.f);
    frames(5);
    GameObject& ring0 = engine.createObject("Ring0");
    ring0.transform().setPosition({60.f, 25.f, 40.f});
    GameObject& ring1 = engine.createObject("Ring1");
    ring1.transform().setPosition({60.f, 25.f, 140.f});
    auto& rings = engine.createObject("Rings").addComponent<helicopter::RingSequence>();
    rings.rings = {Ref<GameObject>(&ring0), Ref<GameObject>(&ring1)};
    rings.armed = 0;
    heli.transform().setPosition({100.f, 40.f, 100.f});
    frames(2);
    pressReset();
    Vec3 p = heli.transform().position();
    EXPECT_NEAR(p.x, -40.f, 1.f) << "no ring passed: over the start";
    EXPECT_NEAR(p.z, 30.f, 1.f);
    rings.armed = 1;
    heli.transform().setPosition({100.f, 40.f, 100.f});
    frames(2);
    pressReset();
    p = heli.transform().position();
    EXPECT_NEAR(p.x, 60.f, 1.f);
    EXPECT_NEAR(p.z, 40.f, 1.f);
    EXPECT_NEAR(p.y, 35.f, 1.f) << "10 m above the ring";
    EXPECT_GT(heli.transform().forward().z, 0.9f) << "facing the next ring";
}

TEST_F(ResetTest, ACarPressingIntoAWallForThreeSecondsShowsTheResetHint) {
    GameObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({-40.f, 1.f, 36.f});
    wall.addComponent<BoxCollider>().setSize({20.f, 2.f, 1.f});
    GameObject& v = spawn("templates/vehicles/car_0.json", {-40.f, 0.5f, 30.f}, 0.f);
    car(v).StartEngine();
    frames(10);
    key("W", true);
    seconds(2.5);
    EXPECT_FALSE(reset->stuckHint()) << "driving into the wall, not yet stuck for long";
    seconds(2.5);
    EXPECT_TRUE(reset->stuckHint());
    EXPECT_EQ(reset->hintText(), "Press R / Y to reset");
    key("W", false);
    frames(2);
    EXPECT_FALSE(reset->stuckHint()) << "off the throttle";
}

}  // namespace vehicletest
