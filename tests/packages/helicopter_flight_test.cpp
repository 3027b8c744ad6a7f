// The flight model on the helicopter template: take-off, altitude hold with no collective,
// landing on the ground and on a pad without bouncing away, the rotor loop, and the colliders
// on several children.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/gameplay/helicopter_camera.h"
#include "packages/helicopter/flight_controls.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/vehicles/camera_lens.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

// Puts the helicopter and a separate object with the flight controls into the world, so tests fly
// it by holding keys and read the result from the controller and the rigidbody.
class HelicopterTest : public VehicleTest {
  protected:
    // The template has to carry a HelicopterController on its root, because ctl is bound to it
    // here.
    HelicopterTest()
        : heli(spawn("templates/vehicles/chinock.json")),
          ctl(*heli.getComponent<helicopter::HelicopterController>()),
          controls(engine.createObject("ChinockController")) {
        controls.addComponent<helicopter::FlightControls>();
    }
    float y() const { return heli.transform().position().y; }
    engine::Vec3 velocity() const { return heli.getComponent<engine::Rigidbody>()->velocity(); }
    // Climb on Space for `s` seconds, then let go and let it settle.
    void takeOff(double s) {
        // The key has to be released before the two seconds of settling: callers take the height
        // afterwards as the hover height, and a held key would still be climbing.
        key("Space", true);
        seconds(s);
        key("Space", false);
        seconds(2);
    }

    // Members are initialised in the order they are declared, and ctl is looked up on heli, so
    // heli has to stay first.
    engine::GameObject& heli;
    helicopter::HelicopterController& ctl;
    engine::GameObject& controls;
};

// The same key is held throughout: after 1 s the craft must still be on the ground, after 5 s in
// all above 10 m with the rotor at its full value of 1.
TEST_F(HelicopterTest, SpoolsUpThenClimbsOnTheCollective) {
    key("Space", true);
    seconds(1);
    EXPECT_LT(y(), 0.05f) << "no lift before the rotors have spooled up";
    seconds(4);
    EXPECT_GT(y(), 10.f);
    EXPECT_GT(ctl.collective(), 0.55f) << "climbing asks more than hover";
    EXPECT_NEAR(ctl.rotor(), 1.f, 1e-4);
}

// Holds the altitude through three disturbances in turn: plain hovering, a cruise with a turn and
// a stop, and a jump to another height.
TEST_F(HelicopterTest, HoldsItsAltitudeWithNoCollective) {
    takeOff(4);
    const float held = y();
    ASSERT_GT(held, 8.f);
    // Tracking the lowest and highest point over all 300 frames catches a slow bobbing that a
    // comparison of the first and last height could miss.
    float lo = held, hi = held;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        lo = std::min(lo, y());
        hi = std::max(hi, y());
    }
    EXPECT_LT(hi - lo, 0.2f) << "hovering for 5 s";
    // With no key held the collective rests near 0.5, which is why the climb test asks for more
    // than 0.55.
    EXPECT_NEAR(ctl.collective(), 0.5f, 0.05f);
    // Cruising, turning and stopping leave the altitude where it was.
    key("W", true);
    key("D", true);
    seconds(4);
    key("D", false);
    seconds(3);
    // Shows that the craft really flew fast, otherwise the altitude check after it would prove
    // little.
    EXPECT_GT(glm::length(velocity()), 25.f);
    key("W", false);
    seconds(6);
    EXPECT_NEAR(y(), held, 0.5f);
    EXPECT_LT(glm::length(velocity()), 1.f) << "lets go of the cyclic: it comes to a hover";
    // Teleported (as the scenario's teleport does: moved, velocities zeroed), it holds there.
    heli.transform().setPosition(heli.transform().position() + engine::Vec3(0, 25, 0));
    // The new height has to become the held one: a controller that kept the old target would sink
    // the 25 m back during the next 4 s.
    heli.getComponent<engine::Rigidbody>()->setVelocity(engine::Vec3(0.f));
    const float put = y();
    seconds(4);
    EXPECT_NEAR(y(), put, 0.3f);
}

// padTop serves twice, as the height of the box to build and as the height at which the craft
// should come to rest.
struct LandingCase {
    const char* where;
    float padTop;  // 0: the ground
};

class HelicopterLandingTest : public HelicopterTest, public ::testing::WithParamInterface<LandingCase> {};

// Runs once for each landing case: hover over the spot, descend until the controller reports
// ground, then watch that the craft stays put.
TEST_P(HelicopterLandingTest, TouchesDownSoftlyAndStaysDown) {
    const LandingCase c = GetParam();
    if (c.padTop > 0) {
        engine::GameObject& pad = engine.createObject("Pad");
        // A box is placed by its centre, so half its height puts the base on y = 0 and the top on
        // padTop: a pad 1 m high sits at 0.5.
        pad.transform().setPosition({60.f, c.padTop * 0.5f, 0.f});
        pad.addComponent<engine::BoxCollider>().setSize({16.f, c.padTop, 16.f});
    }
    takeOff(3.5);
    // Over the landing spot at a hover.
    heli.transform().setPosition({c.padTop > 0 ? 60.f : 0.f, y(), 0.f});
    seconds(1);
    key("Down", true);
    float touchdownSpeed = 0;
    int frame = 0;
    // The limit of 1200 frames, 20 s, ends the loop if the craft never lands; the assertion after
    // it then reports that instead of the test hanging.
    while (!ctl.grounded() && frame++ < 60 * 20) {
        // Sampled before the step, so when the loop ends it holds the sinking speed of the last
        // frame in the air, not the speed after contact. The sign is turned so that downwards is
        // positive.
        touchdownSpeed = -velocity().y;
        frames(1);
    }
    ASSERT_TRUE(ctl.grounded()) << c.where;
    EXPECT_LT(touchdownSpeed, 2.f) << c.where << ": the rotor wash cushions the last metres";
    const engine::Vec3 down = heli.transform().position();
    // The transform's origin lies at skid level, so a standing helicopter's y equals the height of
    // the surface below it.
    EXPECT_NEAR(down.y, c.padTop, 0.1f) << c.where;
    // Still holding descend for a moment, then letting go: it stays on its skids.
    seconds(0.5);
    key("Down", false);
    float highest = down.y;
    bool always = true;
    // Checks all frames of the 4 s, since a short hop could be over again by the time the final
    // position is read.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        highest = std::max(highest, y());
        always = always && ctl.grounded();
    }
    EXPECT_LT(highest - down.y, 0.05f) << c.where << ": no bounce";
    EXPECT_TRUE(always) << c.where;
    // Measured from the touchdown point, so sliding while Down was still held counts as well.
    EXPECT_LT(glm::length(heli.transform().position() - down), 0.3f) << c.where << ": no drift";
    EXPECT_GT(heli.transform().up().y, 0.99f) << c.where << ": sits level";
}

// The third argument turns the where field into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(GroundAndPad, HelicopterLandingTest,
                         ::testing::Values(LandingCase{"ground", 0.f}, LandingCase{"pad", 1.f}),
                         [](const auto& p) { return std::string(p.param.where); });

// The rotor sound is two loops, low and high, so silence is checked on the sum of their volumes.
TEST_F(HelicopterTest, RotorLoopFollowsTheCollectiveTheSoundSwitchAndThePause) {
    bool soundOn = true;
    // The lambda captures soundOn by reference, so changing the local is enough to flip the switch
    // for the next frame.
    engine.service<vehicles::VehicleScene>().setSoundSwitch([&] { return soundOn; });
    frames(2);
    EXPECT_EQ(ctl.sound().lowVolume() + ctl.sound().highVolume(), 0.f) << "silent with the engine off";
    takeOff(3.5);
    // The hover value is the baseline that the climb has to exceed by 0.1; comparing the high loop
    // alone shows a change of note and not just of loudness.
    const float hoverHigh = ctl.sound().highVolume();
    EXPECT_GT(ctl.sound().lowVolume() + hoverHigh, 0.5f);
    key("Space", true);
    seconds(1.5);
    EXPECT_GT(ctl.sound().highVolume(), hoverHigh + 0.1f) << "climbing raises the note";
    key("Space", false);
    soundOn = false;
    frames(1);
    EXPECT_EQ(ctl.sound().lowVolume() + ctl.sound().highVolume(), 0.f) << "the sound switch silences it";
    soundOn = true;
    frames(1);
    EXPECT_GT(ctl.sound().lowVolume() + ctl.sound().highVolume(), 0.f);
    // Frames still run at time scale 0, and the single one that follows has to be enough to
    // silence the loops.
    engine.setTimeScale(0);  // paused
    frames(1);
    EXPECT_EQ(ctl.sound().lowVolume() + ctl.sound().highVolume(), 0.f) << "silent while paused";
    engine.setTimeScale(1);
    frames(1);
    EXPECT_GT(ctl.sound().lowVolume() + ctl.sound().highVolume(), 0.f);
}

// Any of the three child colliders can be the one that touches a zone, so each must exist and
// carry the Player tag. Camera, controls and support must not depend on the one that gets
// destroyed.
TEST_F(HelicopterTest, LosingTheColliderThatEnteredKeepsCameraControlsAndSupport) {
    for (const char* part : {"HullCollider", "SkidLeft", "SkidRight"}) {
        SCOPED_TRACE(part);
        engine::GameObject* piece = heli.findChild(part);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->tag(), "Player");
        ASSERT_NE(piece->getComponent<engine::Collider>(), nullptr);
    }
    seconds(1);
    // What a finish zone does to the collider that entered it.
    engine.destroy(*heli.findChild("HullCollider"));
    frames(1);
    seconds(2);
    EXPECT_GT(y(), -0.05f) << "still standing on its skids";
    engine::GameObject* cam = heli.findChild("ChaseCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->getComponent<game::HelicopterCamera>(), nullptr);
    EXPECT_TRUE(controls.activeInHierarchy());
    takeOff(3);
    EXPECT_GT(y(), 6.f) << "and it still flies";
}

// Turns under way first, so the camera has to swing round with the craft rather than merely keep
// its starting place.
TEST_F(HelicopterTest, CameraTrailsBehindAndAbove) {
    takeOff(3);
    key("D", true);
    key("W", true);
    seconds(3);
    // W stays down: the camera gets 2 s to catch up after the turn, but is judged while the craft
    // flies on.
    key("D", false);
    seconds(2);
    engine::GameObject* cam = heli.findChild("ChaseCamera");
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 rel = cam->transform().position() - heli.transform().position();
    // The dot product is the offset along the nose, so -15 means more than 15 m behind, however
    // far the camera sits to the side or above.
    EXPECT_LT(glm::dot(rel, heli.transform().forward()), -15.f) << "behind";
    EXPECT_GT(rel.y, 4.f) << "above";
    const engine::Vec3 look = cam->transform().forward();
    // -rel points from the camera to the helicopter; a cosine of 0.95 allows about 18 degrees
    // between that and the view direction.
    EXPECT_GT(glm::dot(look, glm::normalize(-rel)), 0.95f) << "looking at the helicopter";
}

}  // namespace
}  // namespace vehicletest

namespace vehicletest {
namespace {

// A ring straight ahead at the helicopter's height: its opening's centre shows above the body from
// 20 m on, the whole frame from 50 m on;
// in a steady turn the view lags the helicopter's heading by about 0.3 s of turning at most.
TEST_F(HelicopterTest, CameraKeepsTheRingAheadAboveTheBodyAndFollowsATurn) {
    // Cruising comes first because the nose pitches in forward flight, which moves both the body
    // and the ring on the screen.
    takeOff(3);
    key("W", true);
    seconds(3);
    engine::GameObject* camObj = heli.findChild("ChaseCamera");
    ASSERT_NE(camObj, nullptr);
    const engine::Camera& cam = *camObj->getComponent<engine::Camera>();
    const engine::Vec2 screen(1280, 720);
    const engine::Transform& t = heli.transform();
    // Flattened to the horizontal, so a pitched nose does not move the imagined ring off the
    // helicopter's own height.
    const engine::Vec3 ahead = glm::normalize(engine::Vec3(t.forward().x, 0, t.forward().z));
    // The body's top on screen: the highest of its box's corners (the model's size).
    float bodyTop = 1e9f;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the side on each axis: i = 5 has bits 0 and 2 set and gives
        // (1.9, 0, 8.3). Together the eight values cover the box's corners.
        const engine::Vec3 local((i & 1 ? 1.9f : -1.9f), (i & 2 ? 5.55f : 0.f), (i & 4 ? 8.3f : -8.3f));
        // Screen y grows downwards, so the highest corner is the one with the smallest y.
        bodyTop = std::min(bodyTop, cam.worldToScreenPoint(t.position() + t.rotation() * local, screen).y);
    }
    for (float metres : {20.f, 50.f, 80.f, 150.f}) {
        SCOPED_TRACE(metres);
        const engine::Vec3 centre = cam.worldToScreenPoint(t.position() + ahead * metres, screen);
        EXPECT_LT(centre.y, bodyTop) << "the opening above the body";
        if (metres < 50) continue;
        // The ring's frame reaches 7.6 m above and below its centre.
        const engine::Vec3 top =
            cam.worldToScreenPoint(t.position() + ahead * metres + engine::Vec3(0, 7.6f, 0), screen);
        const engine::Vec3 bottom =
            cam.worldToScreenPoint(t.position() + ahead * metres - engine::Vec3(0, 7.6f, 0), screen);
        EXPECT_GT(bottom.z, 0) << "in front of the lens";
        EXPECT_GT(top.y, 0) << "on the screen";
        EXPECT_LT(bottom.y, bodyTop) << "the whole frame above the body";
    }

    key("D", true);
    seconds(2);
    const float before = engine::headingOf(t.rotation());
    frames(1);
    // The turn of one frame times 60 gives degrees a second. The remainder keeps a step across
    // north small: from 359 to 1 it yields 2, not -358.
    const float rate = std::fabs(std::remainder(engine::headingOf(t.rotation()) - before, 360.f)) * 60.f;
    const float lag = std::fabs(std::remainder(
        engine::headingOf(t.rotation()) - engine::headingOf(camObj->transform().rotation()), 360.f));
    ASSERT_GT(rate, 10.f) << "turning";
    // Degrees behind divided by degrees a second is a delay in seconds: 12 degrees at 40 a second
    // would be 0.3 s. The assertion on rate keeps the divisor well away from zero.
    EXPECT_LT(lag / rate, 0.35f) << lag << " degrees behind at " << rate << " degrees a second";
    key("D", false);
    key("W", false);
}

// A tower behind the helicopter, where its camera would stand: the camera pulls in before it at
// once, its near-plane rectangle clear, and goes back out once the tower is gone.
TEST_F(HelicopterTest, CameraPullsInBeforeATowerBehindAndEasesBackOut) {
    // Goes through three stages: the undisturbed distance, one second with the tower in place, and
    // the return after it is gone.
    takeOff(3);
    engine::GameObject* camObj = heli.findChild("ChaseCamera");
    ASSERT_NE(camObj, nullptr);
    const engine::Camera& cam = *camObj->getComponent<engine::Camera>();
    // How far behind the helicopter, along the ground, the camera stands.
    auto gap = [&] {
        const engine::Vec3 d = camObj->transform().position() - heli.transform().position();
        return glm::length(engine::Vec3(d.x, 0, d.z));
    };
    const float free = gap();
    engine::GameObject& tower = engine.createObject("Tower");
    // The centre is 14 m behind and the box is 4 m deep, so the near face stands 12 m behind, the
    // limit checked below.
    tower.transform().setPosition(heli.transform().position() - heli.transform().forward() * 14.f);
    // Sharing the helicopter's rotation turns the tower's broad side to it, so the 12 m hold
    // whatever the heading.
    tower.transform().setRotation(heli.transform().rotation());
    tower.addComponent<engine::BoxCollider>().setSize({30.f, 200.f, 4.f});
    frames(1);
    EXPECT_LT(gap(), 12.f) << "before the tower's face";
    // Looks at each frame, because a camera that cut into the tower for a moment while moving
    // would pass a check at the end.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_EQ(vehicles::nearPlaneTouch(engine.service<engine::PhysicsWorld>(), cam, 16.f / 9.f, &heli),
                  nullptr)
            << "frame " << i;
    }
    engine.destroy(tower);
    frames(1);
    // One frame after the tower has gone the camera may have moved only a little; the full
    // distance is due after 4 more seconds.
    EXPECT_LT(gap(), 12.5f) << "out gently";
    seconds(4);
    EXPECT_NEAR(gap(), free, 1.f);
}

TEST_F(HelicopterTest, FlyingIntoABuildingStopsAgainstItAndStaysInControl) {
    engine::GameObject& wall = engine.createObject("Building");
    // The wall is 10 m deep and centred on z = 90, so its near face is at 85. The spot is straight
    // ahead of the spawn point.
    wall.transform().setPosition({0.f, 20.f, 90.f});
    wall.addComponent<engine::BoxCollider>().setSize({60.f, 40.f, 10.f});
    takeOff(3.5);
    key("W", true);
    // Long enough to reach the wall and go on pushing against it, so a craft that climbs the wall
    // or tips over under steady thrust fails here.
    seconds(8);
    const engine::Vec3 p = heli.transform().position();
    EXPECT_LT(p.z, 85.f - 6.f) << "the hull stays on this side of the wall";
    EXPECT_GT(p.z, 60.f) << "it got to the wall";
    EXPECT_GT(heli.transform().up().y, 0.9f) << "no tumbling";
    key("W", false);
    key("S", true);
    seconds(3);
    key("S", false);
    seconds(4);
    // Being held at the wall must not leave the craft stuck: 3 s of S have to bring it more than
    // 10 m back.
    EXPECT_LT(heli.transform().position().z, p.z - 10.f) << "backs away";
    EXPECT_GT(heli.transform().up().y, 0.98f);
    EXPECT_LT(glm::length(heli.getComponent<engine::Rigidbody>()->angularVelocity()), 0.05f) << "settled";
}

}  // namespace
}  // namespace vehicletest
