// The motorcycle package's bike on its template: the start-engine flag, riding upright
// through a slalom while leaning into the turns, and the engine note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "packages/helicopter/helicopter_controller.h"
#include "packages/motorcycle/bike_controller.h"
#include "packages/vehicles/player_input.h"
#include "packages/vehicles/vehicle_parts.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

// Rides one bike through the drive input a script would use and checks its balance, speed, sound,
// model parts and camera. The fixture spawns the bike at the origin heading along +z, and most
// checks read its position, lean or wheel contact after a stretch of frames. An input given
// through drive stays in force until the next call, so the tests set it once and let time run. The
// bike does not pull away until startEngine is set, so the riding tests set that flag first. The
// model parts test uses the plain vehicle fixture and spawns its own bike and helicopter.
class BikeTest : public VehicleTest {
  protected:
    BikeTest()
        : bike(spawn("templates/vehicles/bike_0.json")),
          ctl(*bike.getComponent<motorcycle::BikeController>()) {}
    // Drive input as a script would give it (the Keys slot is the keyboard's own).
    void drive(float throttle, float steer, float brake = 0) {
        // Starts from a default DriveInput each time, so a call replaces the whole input: drive(0,
        // 0, 1) also lets go of the throttle and centres the steering.
        vehicles::DriveInput d;
        d.throttle = throttle;
        d.steer = steer;
        d.brake = brake;
        engine.service<vehicles::PlayerInput>().setDrive(vehicles::InputSource::Autopilot, d);
    }
    engine::Vec3 pos() const { return bike.transform().position(); }

    // Declared before ctl because members are initialised in this order and ctl is looked up on
    // the bike.
    engine::GameObject& bike;
    motorcycle::BikeController& ctl;
};

TEST_F(BikeTest, StandsOnItsWheelsAndWaitsForTheStartEngineFlag) {
    seconds(2);
    EXPECT_TRUE(ctl.upright());
    EXPECT_EQ(ctl.wheelsDown(), 2);
    EXPECT_NEAR(pos().y, 0.f, 0.12f) << "the springs carry it at its ride height";
    drive(1, 0);
    seconds(2);
    // The bike's own height is put into the reference point, so only sideways and forward drift
    // counts and movement on the springs does not.
    EXPECT_LT(glm::length(pos() - engine::Vec3(0, pos().y, 0)), 0.05f) << "no drive before the engine starts";
    // The throttle is still held from before, so the flag alone has to set the bike moving.
    ctl.startEngine = true;
    seconds(3);
    EXPECT_GT(pos().z, 10.f);
    EXPECT_GT(ctl.speedKmh(), 50.f);
    drive(0, 0, 1);
    // The lowest speed is tracked frame by frame because the stop is brief: with the brake held
    // the bike goes on into reverse, and the speed after 4 s would not show it.
    float slowest = ctl.speedKmh();
    for (int i = 0; i < 240; ++i) {
        frames(1);
        slowest = std::min(slowest, ctl.speedKmh());
    }
    EXPECT_LT(slowest, 1.f) << "brakes to a stop";
    EXPECT_LT(bike.getComponent<engine::Rigidbody>()->velocity().z, -1.f)
        << "then backs up, brake still held";
    // reverseSpeed is in metres per second, so 3.6 turns it into km/h; half a km/h is left as
    // slack.
    EXPECT_LE(ctl.speedKmh(), ctl.reverseSpeed * 3.6f + 0.5f);
}

struct Slalom {
    const char* name;
    float throttle, steer;  // held through the gates
    // Frames spent on each side before the steering flips: 66 is 1.1 s and 54 is 0.9 s, so eight
    // gates take 8.8 s or 7.2 s.
    int gateFrames;
};

class BikeSlalomTest : public BikeTest, public ::testing::WithParamInterface<Slalom> {};

TEST_P(BikeSlalomTest, RidesUprightLeaningIntoEachTurn) {
    const Slalom c = GetParam();
    ctl.startEngine = true;
    drive(1, 0);
    seconds(2.5);
    // lowestUp starts at 1, the largest height a unit up vector can have, so the first tilted
    // frame already lowers it.
    float mostRight = 0, mostLeft = 0, lowestUp = 1;
    bool alwaysUpright = true;
    for (int gate = 0; gate < 8; ++gate) {
        // Even gates steer right and odd ones left, so each run covers both directions four times.
        drive(c.throttle, gate % 2 == 0 ? c.steer : -c.steer);
        for (int i = 0; i < c.gateFrames; ++i) {
            frames(1);
            mostRight = std::max(mostRight, ctl.lean());
            mostLeft = std::min(mostLeft, ctl.lean());
            lowestUp = std::min(lowestUp, bike.transform().up().y);
            alwaysUpright = alwaysUpright && ctl.upright();
        }
    }
    drive(0.4f, 0);
    seconds(2);
    EXPECT_TRUE(alwaysUpright);
    // An up height of 0.98 allows about 11 degrees of tilt.
    EXPECT_GT(bike.transform().up().y, 0.98f) << "upright again on the straight";
    EXPECT_GT(mostRight, 12.f) << "leans right into right turns";
    EXPECT_LT(mostLeft, -12.f) << "and left into left turns";
    // The up vector's height is the cosine of the tilt, so the limit in degrees is converted to
    // radians first. A maxLean of 60 would give a floor of 0.5 less the 0.02 of slack, or 0.48.
    EXPECT_GT(lowestUp, std::cos(ctl.maxLean * 0.017453292f) - 0.02f) << "never leans past its limit";
    EXPECT_EQ(ctl.wheelsDown(), 2);
    EXPECT_GT(ctl.speedKmh(), 30.f);
    EXPECT_GT(glm::length(pos()), 150.f) << "it got somewhere";
}

// One case holds partial input like a stick, the other full input like keys, with shorter gates.
// The name becomes part of the test's name, so it has to be unique and use only characters that
// gtest accepts.
INSTANTIATE_TEST_SUITE_P(StickAndKeys, BikeSlalomTest,
                         ::testing::Values(Slalom{"stick", 0.6f, 0.8f, 66}, Slalom{"keys", 1.f, 1.f, 54}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BikeTest, ASolverThrowNeverLaunchesIt) {
    // Wedged against a traffic car's tail, the solver once threw the bike at 10^12 km/h into
    // the sky: whatever a step leaves on the body, the next one starts from a ride's speeds.
    seconds(1);
    auto& body = *bike.getComponent<engine::Rigidbody>();
    // A speed of 4100 m/s, mostly upwards, stands in for the solver's throw. One frame later the
    // body has to be within twice the top speed.
    body.setVelocity(engine::Vec3(0, 4000, 900));
    body.setAngularVelocity(engine::Vec3(300, 0, 0));
    frames(1);
    EXPECT_LE(glm::length(body.velocity()), 2 * ctl.topSpeed + 1.f);
    EXPECT_LE(glm::length(body.angularVelocity()), 13.f);
    seconds(3);
    EXPECT_LT(pos().y, 20.f) << "it comes back down";
}

TEST_F(BikeTest, RiddenIntoACarsTailItStopsThereAndRidesOnAgain) {
    // The tyre's front used to find the car's boot as ground and ride up onto it; and bounced
    // back, the bike rolled backwards for good with the throttle held.
    place("templates/city/traffic_sedan.json", engine::Vec3(0, 0, 30));
    ctl.startEngine = true;
    drive(1, 0);
    // nearest holds the largest z reached, which is the closest the bike came to the car placed at
    // z = 30. It must end between 26 and 28: short of the boot, but not stopped early.
    float highest = 0, nearest = 0;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        highest = std::max(highest, pos().y);
        nearest = std::max(nearest, pos().z);
    }
    EXPECT_LT(highest, 0.3f) << "never up on the boot";
    EXPECT_LT(nearest, 28.f) << "stopped at the tail";
    EXPECT_GT(nearest, 26.f);
    // The throttle is still held, so within the next second the bike may not lose more than 5 cm,
    // even if it was rolling back at this moment.
    const float before = pos().z;
    seconds(1);
    EXPECT_GE(pos().z, before - 0.05f) << "the throttle held brakes the roll back and pushes on";
    EXPECT_TRUE(ctl.upright());
}

TEST_F(BikeTest, EngineNoteFollowsTheRevs) {
    ctl.InitializeSounds();
    frames(1);
    EXPECT_EQ(ctl.sound().lowVolume() + ctl.sound().highVolume(), 0.f) << "silent until the engine starts";
    ctl.startEngine = true;
    seconds(1);
    // Kept as a baseline, so the last check asks for a rise over idle and does not depend on how
    // loud the idle itself is.
    const float idleHigh = ctl.sound().highVolume();
    EXPECT_GT(ctl.sound().lowVolume(), 0.3f) << "idling";
    drive(1, 0);
    seconds(1.2);
    EXPECT_GT(ctl.revs(), 0.5f);
    EXPECT_GT(ctl.sound().highVolume(), idleHigh + 0.2f);
}

}  // namespace
}  // namespace vehicletest

namespace vehicletest {
namespace {

// The model's parts, when the template has them: wheels roll about their axle and the front
// one steers; rotors turn opposite ways. Poses the model gave them are kept.
TEST_F(VehicleTest, ModelPartsRollSteerAndSpin) {
    engine::GameObject& bike = spawn("templates/vehicles/bike_0.json");
    engine::GameObject* frontPart = vehicles::findPart(bike, "WheelFront");
    engine::GameObject* rearPart = vehicles::findPart(bike, "WheelRear");
    engine::GameObject& heli = spawn("templates/vehicles/chinock.json", {40, 0, 0}, 0, false);
    engine::GameObject* rotorFPart = vehicles::findPart(heli, "RotorFront");
    engine::GameObject* rotorRPart = vehicles::findPart(heli, "RotorRear");
    // Checked before the pointers are turned into references below, since a template may lack
    // these parts.
    ASSERT_TRUE(frontPart && rearPart && rotorFPart && rotorRPart) << "the models carry their parts";
    engine::GameObject& front = *frontPart;
    engine::GameObject& rear = *rearPart;
    engine::GameObject& rotorF = *rotorFPart;
    engine::GameObject& rotorR = *rotorRPart;
    front.transform().setLocalEulerAngles({0, 0, 90});  // a model may lay its wheel on its side
    auto& ctl = *bike.getComponent<motorcycle::BikeController>();
    ctl.startEngine = true;
    heli.getComponent<helicopter::HelicopterController>()->StartEngine();
    vehicles::DriveInput d;
    d.throttle = 1;
    d.steer = 1;
    engine.service<vehicles::PlayerInput>().setDrive(vehicles::InputSource::Autopilot, d);
    frames(30);
    // Rolling about the local x axis leaves that axis where it was, so any steer or tilt on the
    // rear wheel would move it away from (1, 0, 0).
    const engine::Vec3 axle = rear.transform().localRotation() * engine::kRight;
    EXPECT_NEAR(axle.x, 1.f, 1e-4) << "the rear wheel turns about its axle only";
    EXPECT_GT(std::fabs(ctl.wheelSpin()), 1.f);
    // The order matters: the model's own pose first, then the steering about y, then the roll
    // about x. In another order the wheel would roll about the wrong axle.
    const engine::Quat expectFront = engine::quatFromEuler({0, 0, 90}) *
                                     engine::quatFromEuler({0, ctl.steerAngle(), 0}) *
                                     engine::quatFromEuler({ctl.wheelSpin(), 0, 0});
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::fabs(glm::dot(front.transform().localRotation(), expectFront)), 0.9999f);
    EXPECT_GT(ctl.steerAngle(), 5.f) << "steering right";
    const float f = engine::headingOf(rotorF.transform().localRotation());
    const float r = engine::headingOf(rotorR.transform().localRotation());
    // Headings run from 0 to 360, so opposite turns add up to a full circle, such as 30 and 330.
    // This check also rules out rotors that never moved, whose headings would both be 0.
    EXPECT_GT(f, 1.f);
    EXPECT_NEAR(f + r, 360.f, 1e-2) << "tandem rotors turn opposite ways";
}

}  // namespace
}  // namespace vehicletest

namespace vehicletest {
namespace {

TEST_F(BikeTest, ItsCameraTrailsWithoutRollingAndPullsInBeforeAWall) {
    engine::GameObject* cam = bike.findChild("ChaseCamera");
    ASSERT_NE(cam, nullptr);
    ctl.startEngine = true;
    drive(1, 0);
    seconds(2);
    drive(0.5f, 1);
    seconds(1);
    // Without a real lean here, the level view checked next would prove nothing.
    ASSERT_GT(ctl.lean(), 15.f);
    EXPECT_NEAR(cam->transform().right().y, 0.f, 1e-4) << "the view does not roll with the lean";
    const engine::Vec3 rel = cam->transform().position() - bike.transform().position();
    EXPECT_LT(glm::dot(rel, bike.transform().forward()), -2.f) << "behind";
    // Stopped with a wall just behind it: the camera comes in front of the wall.
    drive(0, 0, 1);
    seconds(3);
    // The brake is let go once the bike has stopped, because holding it would back the bike
    // towards the wall.
    drive(0, 0);
    const engine::Vec3 at = bike.transform().position();
    const engine::Vec3 back = -bike.transform().forward();
    engine::GameObject& wall = engine.createObject("Wall");
    // The wall's centre is 3.5 m back and it is 1 m thick, so its near face lies 3 m behind the
    // bike, the limit checked at the end. Taking the bike's rotation keeps that thickness along
    // the line to the camera.
    wall.transform().setPosition(at + back * 3.5f + engine::Vec3(0, 2, 0));
    wall.transform().setRotation(bike.transform().rotation());
    wall.addComponent<engine::BoxCollider>().setSize({10.f, 4.f, 1.f});
    frames(2);
    EXPECT_LT(glm::dot(cam->transform().position() - at, back), 3.f) << "not inside or behind the wall";
}

}  // namespace
}  // namespace vehicletest

namespace vehicletest {
namespace {

TEST_F(BikeTest, RidesUpARampJumpsAndLandsUpright) {
    engine::GameObject& ramp = engine.createObject("Ramp");
    // 14 degrees up over 20 m, its top edge 4.8 m high at z = 60.
    ramp.transform().setPosition({0.f, 2.4f - 0.5f, 50.f});
    ramp.transform().setEulerAngles({-14.f, 0.f, 0.f});
    // The extra 0.6 m of length sinks the lower edge about 0.1 m into the ground near z = 40, so
    // the bike meets a slope and not a step.
    ramp.addComponent<engine::BoxCollider>().setSize({8.f, 1.f, 20.6f});
    ctl.startEngine = true;
    drive(1, 0);
    float highest = 0, steepest = 0;
    bool flew = false, alwaysUpright = true;
    for (int i = 0; i < 60 * 7; ++i) {
        frames(1);
        highest = std::max(highest, pos().y);
        // The height of the forward vector is the sine of the pitch. On a 14 degree ramp that is
        // about 0.24, so the 0.2 asked for below needs the bike to follow the slope.
        steepest = std::max(steepest, bike.transform().forward().y);
        // A single frame with both wheels off the ground counts as flight. The upright check runs
        // on those frames too, so the bike may not tumble in the air.
        flew = flew || ctl.wheelsDown() == 0;
        alwaysUpright = alwaysUpright && ctl.upright();
    }
    EXPECT_GT(highest, 4.f) << "up the ramp";
    EXPECT_GT(steepest, 0.2f) << "pitched up with it";
    EXPECT_TRUE(flew) << "off the top";
    EXPECT_TRUE(alwaysUpright);
    // The ramp ends at z = 60, so this leaves at least 30 m beyond it for the jump and the
    // landing.
    EXPECT_GT(pos().z, 90.f);
    EXPECT_EQ(ctl.wheelsDown(), 2) << "back on both wheels";
    EXPECT_GT(bike.transform().up().y, 0.98f);
}

}  // namespace
}  // namespace vehicletest
