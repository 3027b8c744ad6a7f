// The reset key in the real city: back on the road at rest, facing along the lane, never in a
// finishing zone; the helicopter over its last ring; the stuck hint.
#include "packages/minimap/vehicle_reset.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/graphics.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/level_controller_handler.h"
#include "packages/helicopter/ring_sequence.h"
#include "packages/hud/reset_fade.h"
#include "packages/traffic/road_network.h"
#include "vehicle_fixture.h"

namespace vehicletest {

using namespace engine;

namespace {

// Plays the reset key in the placed city and checks where and how the player's vehicle stands
// afterwards. The constructor places the city and finds its reset and road network; each test then
// spawns a vehicle, which also makes it the player's, and lets it settle. Most tests put it
// somewhere awkward and call pressReset, which returns around the middle of the fade, so positions
// can be read at once. onLane then measures the result against the road graph, so it needs a
// loaded network.
class ResetTest : public VehicleTest {
  protected:
    // The city goes through place, not spawn, so the player reference stays free for the vehicle.
    ResetTest() : city(place("templates/city/map.json")) {
        reset = city.getComponentInChildren<minimap::VehicleReset>();
        network = city.getComponentInChildren<traffic::RoadNetwork>();
    }
    // The key, played until the move at the middle of its fade (a fade still running from
    // before first ends, since a press during one is no new reset).
    void pressReset() {
        for (int i = 0; i < 60 && reset->fading(); ++i) frames(1);
        key("R", true);
        frames(2);
        key("R", false);
        // The two frames of the held key come on top of the half fade, so the move is already
        // behind when this returns. With a fade of 0.3 s that is 2 + 9 frames.
        seconds(0.5 * reset->fadeSeconds);
    }
    // How far the vehicle stands from the nearest lane, and how well it faces along it.
    std::pair<float, float> onLane(const GameObject& v) const {
        const traffic::RoadGraph& g = *network->graph;
        const Vec3 p = v.transform().position();
        const traffic::LanePoint near = g.nearest(p);
        // The lane's direction is taken between points 1 m before and after the nearest one. Near
        // the lane's start the back point is held at 0: at 0.4 m along, it runs from 0 to 1.4.
        Vec3 along =
            g.pointAt(near.lane, near.along + 1.f) - g.pointAt(near.lane, std::max(0.f, near.along - 1.f));
        along.y = 0;
        Vec3 fwd = v.transform().forward();
        fwd.y = 0;
        // The second value is a cosine on the flat: 1 along the lane, 0 across it, -1 against it.
        // The 0.98 asked for below allows about 11 degrees.
        return {near.distance, glm::dot(glm::normalize(along), glm::normalize(fwd))};
    }

    GameObject& city;
    minimap::VehicleReset* reset = nullptr;
    traffic::RoadNetwork* network = nullptr;
};

}  // namespace

TEST_F(ResetTest, ACarOffTheRoadComesBackAtRestOnTheNearestLaneFacingAlongIt) {
    ASSERT_TRUE(reset && network && network->graph);
    // Every level lays a fail zone under the whole city, the sea's: it blocks no reset.
    GameObject& sea = engine.createObject("SeaFail");
    sea.setTag("LevelFail");
    sea.transform().setPosition({0.f, -2.2f, 0.f});
    auto& seaBox = sea.addComponent<BoxCollider>();
    // The box spans y -3 to -1.4, wholly below the ground's top at 0, so the car never touches it;
    // only a check that ignores height would find it over the lane.
    seaBox.setSize({1600.f, 1.6f, 2000.f});
    seaBox.setIsTrigger(true);
    // Off the road in a block, turned across, rolling; the tank dry and the engine off.
    GameObject& v = spawn("templates/vehicles/car_0.json", {-40.f, 0.5f, 30.f}, 37.f);
    auto& c = car(v);
    c.useFuelConsumption = true;
    c.fuel = 0;
    frames(10);
    // About 13 km/h, so a reset that moved the car but kept its velocity would show up in the
    // speed check.
    v.getComponent<Rigidbody>()->setVelocity({3.f, 0.f, 2.f});
    const float before = onLane(v).first;
    pressReset();
    const auto [gap, facing] = onLane(v);
    EXPECT_LT(gap, 0.6f) << "was " << before << " m from a lane";
    EXPECT_GT(facing, 0.98f);
    // A second of physics lets a car set down tilted fall over, or one with speed left roll,
    // before the checks.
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
    // The first reset only finds out where this start leads, so the zone can be laid exactly
    // there.
    const Vec3 first = v.transform().position();
    GameObject& zone = engine.createObject("Finish");
    zone.setTag("Levelcomplete");
    zone.transform().setPosition(first);
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({10.f, 4.f, 10.f});
    box.setIsTrigger(true);
    // Back to the same spot, so the nearest lane point is again the one now covered.
    v.transform().setPosition({-40.f, 0.5f, 30.f});
    frames(2);
    pressReset();
    const Vec3 now = v.transform().position();
    // Half the zone's diagonal is 7.07 m, the furthest its corners reach. With 5 m of clearance
    // and 1 m of tolerance, the car must land more than 11.07 m from the first place, height left
    // out.
    EXPECT_GT(glm::length(Vec3(now.x - first.x, 0.f, now.z - first.z)),
              5.f + 0.5f * std::hypot(10.f, 10.f) - 1.f);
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
    // The armed ring is the next one to fly through, so 0 means none is passed yet.
    rings.armed = 0;
    heli.transform().setPosition({100.f, 40.f, 100.f});
    frames(2);
    pressReset();
    Vec3 p = heli.transform().position();
    EXPECT_NEAR(p.x, -40.f, 1.f) << "no ring passed: over the start";
    EXPECT_NEAR(p.z, 30.f, 1.f);
    // Now ring 0 counts as the last one passed: the target is its x 60 and z 40, at height 25 + 10
    // = 35.
    rings.armed = 1;
    heli.transform().setPosition({100.f, 40.f, 100.f});
    frames(2);
    pressReset();
    p = heli.transform().position();
    EXPECT_NEAR(p.x, 60.f, 1.f);
    EXPECT_NEAR(p.z, 40.f, 1.f);
    EXPECT_NEAR(p.y, 35.f, 1.f) << "10 m above the ring";
    // Ring 1 lies straight along +z from ring 0, while the spawn heading of 90 degrees has no z
    // part, so keeping that heading would fail.
    EXPECT_GT(heli.transform().forward().z, 0.9f) << "facing the next ring";
}

TEST_F(ResetTest, ACarPressingIntoAWallForThreeSecondsShowsTheResetHint) {
    GameObject& wall = engine.createObject("Wall");
    // The near face is at z 35.5, 5.5 m ahead of the car's centre, and the car faces +z.
    wall.transform().setPosition({-40.f, 1.f, 36.f});
    wall.addComponent<BoxCollider>().setSize({20.f, 2.f, 1.f});
    GameObject& v = spawn("templates/vehicles/car_0.json", {-40.f, 0.5f, 30.f}, 0.f);
    car(v).StartEngine();
    frames(10);
    key("W", true);
    // The drive up to the wall is part of these 2.5 s, so the time spent stuck is still under
    // three seconds. After 5 s in all, the approach may have taken up to 2 s.
    seconds(2.5);
    EXPECT_FALSE(reset->stuckHint()) << "driving into the wall, not yet stuck for long";
    seconds(2.5);
    EXPECT_TRUE(reset->stuckHint());
    EXPECT_EQ(reset->hintText(), "Press R / Y to reset");
    key("W", false);
    // The car still stands at the wall; only the released throttle takes the hint away.
    frames(2);
    EXPECT_FALSE(reset->stuckHint()) << "off the throttle";
}

TEST_F(ResetTest, TheResetFadesToBlackAndBackWithTheMoveAtTheDarkest) {
    // The play screen's cover, as the HUD has it.
    GameObject& fade = engine.createObject("ResetFade");
    GameObject& coverObject = engine.createObject("Cover", &fade);
    auto& cover = coverObject.addComponent<Image>();
    coverObject.setActive(false);
    fade.addComponent<hud::ResetFade>().cover = Ref<Image>(&cover);

    GameObject& v = spawn("templates/vehicles/car_0.json", {-40.f, 0.5f, 30.f}, 37.f);
    frames(10);
    const Vec3 before = v.transform().position();
    key("R", true);
    // -1 stands for not seen yet, so each moment is recorded once, at its first frame.
    int frame = 0, movedAt = -1, darkestAt = -1, endedAt = -1;
    float darkest = 0, lastAlpha = 0;
    for (; frame < 60; ++frame) {
        frames(1);
        if (frame == 1) key("R", false);
        const float alpha = reset->fadeAlpha();
        // A hidden cover counts as alpha 0, so the HUD must match the reset's own value on every
        // frame, before and after the fade too.
        EXPECT_NEAR(coverObject.activeSelf() ? cover.color.a : 0.f, alpha, 1e-6f) << "frame " << frame;
        // Half a metre tells the jump to the lane from the car merely settling on its wheels.
        if (movedAt < 0 && glm::length(v.transform().position() - before) > 0.5f) movedAt = frame;
        // Strictly greater keeps the first frame if the darkest value lasts for several.
        if (alpha > darkest) {
            darkest = alpha;
            darkestAt = frame;
        }
        if (lastAlpha > 0 && alpha == 0 && endedAt < 0) endedAt = frame;
        lastAlpha = alpha;
    }
    EXPECT_GT(darkest, 0.9f) << "all but black at its darkest";
    EXPECT_NEAR(movedAt, darkestAt, 1) << "moved at the darkest moment";
    EXPECT_GT(movedAt, 3) << "not before the screen went dark";
    // 0.3 s is 18 frames at 60 a second; the bounds leave a few frames either side.
    EXPECT_GE(endedAt, 15);
    EXPECT_LE(endedAt, 22) << "about 0.3 s in all";
    EXPECT_FALSE(coverObject.activeSelf()) << "the cover goes once the fade is over";
    EXPECT_LT(onLane(v).first, 0.6f);
}

TEST_F(ResetTest, AResetOutOfTheEscortsZoneStartsItsCountdownAsDrivingOutWould) {
    // Ground level 5's countdown zone, round a car off the road: the lane it comes back to lies
    // outside the zone.
    engine.prefs().setInt(game::keys::Mode, 0);
    engine.prefs().setInt(game::keys::LevelNumber, 4);
    GameObject& v = spawn("templates/vehicles/car_0.json", {-40.f, 0.5f, 30.f}, 0.f);
    frames(5);
    const float toLane = onLane(v).first;
    ASSERT_GT(toLane, 8.f) << "the fixture needs a car well off the road";
    GameObject& counter = engine.createObject("Countertext");
    auto& label = counter.addComponent<Text>();
    // Hidden at the start, so finding it active later shows that the countdown turned it on.
    counter.setActive(false);
    GameObject& zone = engine.createObject("Countdown");
    zone.transform().setPosition(v.transform().position());
    auto& box = zone.addComponent<BoxCollider>();
    // Centred on the car, the box reaches half of toLane to its sides and 0.71 of it to its
    // corners. With the lane 10 m away that is 5 and 7.07 m, so the lane point is outside
    // whichever way it lies.
    box.setSize({toLane, 6.f, toLane});
    box.setIsTrigger(true);
    auto& countdown = zone.addComponent<game::LevelController_Handler>();
    countdown.realstartingtime = 15;
    countdown.seconds = 15;
    countdown.Countertext = Ref<Text>(&label);
    seconds(1);
    EXPECT_TRUE(game::LevelController_Handler::Stoptexttimer()) << "inside the zone: no countdown";
    EXPECT_FALSE(counter.activeSelf());
    pressReset();
    // Without the move out of the zone the countdown checks below would mean nothing, so the test
    // stops here.
    ASSERT_LT(onLane(v).first, 0.6f);
    seconds(1);
    EXPECT_FALSE(game::LevelController_Handler::Stoptexttimer())
        << "the reset left the zone: the countdown runs";
    EXPECT_TRUE(counter.activeSelf()) << "and shows";
    EXPECT_LT(countdown.seconds, 15.f);
}

}  // namespace vehicletest
