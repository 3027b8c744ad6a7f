/*
 * Drives vehicles loaded from templates through a simulated engine and checks what a player would
 * notice: engine and fuel, steering, recovery from a fall, siren, skidmarks, sound and
 * repeatability. A test spawns a vehicle, reaches its controller through car(), holds or releases
 * keys with key(), and lets time pass with frames() or seconds(). Nothing moves between those
 * calls, so readings are taken after the simulation has advanced. A held key stays down across
 * steps until it is released. Since motion comes out of physics, most driving checks are bounds,
 * while exact comparisons are kept for clamped, switched off or untouched values.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "packages/vehicles/police_siren.h"
#include "packages/vehicles/skidmarks.h"
#include "packages/vehicles/vehicle_sound.h"
#include "vehicle_fixture.h"

namespace vehicletest {

using namespace engine;

TEST_F(VehicleTest, KillOrStartTogglesAndStartOnlyStarts) {
    auto& c = car(spawn("templates/vehicles/car_0.json"));
    EXPECT_FALSE(c.engineRunning);
    c.KillOrStartEngine();
    EXPECT_TRUE(c.engineRunning);
    // StartEngine on a running engine must leave it running, whereas KillOrStartEngine flips the
    // state on each call.
    c.StartEngine();
    EXPECT_TRUE(c.engineRunning);
    c.KillOrStartEngine();
    EXPECT_FALSE(c.engineRunning);
    c.StartEngine();
    EXPECT_TRUE(c.engineRunning);
}

TEST_F(VehicleTest, AStoppedEngineGivesNoDriveAndARunningOneDoesAtTheBodysSpeed) {
    GameObject& v = spawn("templates/vehicles/car_0.json");
    auto& c = car(v);
    // The throttle goes down before the engine starts and stays down, so the only change between
    // the two halves is StartEngine.
    key("W", true);
    seconds(2);
    EXPECT_LT(c.speedKmh(), 1.f) << "engine off";
    EXPECT_LT(std::fabs(v.transform().position().z), 0.1f);
    c.StartEngine();
    seconds(3);
    const Vec3 vel = v.getComponent<Rigidbody>()->velocity();
    EXPECT_GT(c.speedKmh(), 40.f);
    // Speed is the length of the whole velocity, so 10 m/s reads 36 km/h in any direction and
    // reversing never reads negative.
    EXPECT_FLOAT_EQ(c.speedKmh(), glm::length(vel) * 3.6f);
    EXPECT_GT(vel.z, 10.f) << "drives forward along +Z";
}

TEST_F(VehicleTest, ACarAtRestWithNothingAskedStaysPut) {
    GameObject& v = spawn("templates/vehicles/car_0.json", {5.f, 0.f, 5.f});
    car(v).StartEngine();
    seconds(1);
    // The baseline is taken after a second of settling, so the drop onto the wheels does not count
    // as creep over the next five.
    const Vec3 settled = v.transform().position();
    seconds(5);
    EXPECT_LT(glm::distance(v.transform().position(), settled), 0.01f);
    EXPECT_LT(car(v).speedKmh(), 0.1f);
}

TEST_F(VehicleTest, SteeringRightTurnsRightAndTheBrakeReversesFromRest) {
    GameObject& v = spawn("templates/vehicles/car_0.json");
    car(v).StartEngine();
    key("W", true);
    seconds(1.5f);
    // Steering waits until the car has speed. A right turn shows as movement towards +X and a
    // positive heading.
    key("D", true);
    seconds(1);
    key("D", false);
    key("W", false);
    EXPECT_GT(v.transform().position().x, 1.f);
    const float h = headingOf(v.transform().rotation());
    EXPECT_GT(h, 20.f);
    EXPECT_LT(h, 180.f);
    // Brake to a stop, then the same pedal backs the car up.
    key("S", true);
    seconds(4);
    // Projecting the velocity on the forward axis keeps the sign that speedKmh() loses; -2 m/s is
    // 7.2 km/h backwards.
    const float fwd = glm::dot(v.getComponent<Rigidbody>()->velocity(), v.transform().forward());
    EXPECT_LT(fwd, -2.f);
    key("S", false);
}

TEST_F(VehicleTest, FuelBurnsOnlyWithConsumptionOnAndAnEmptyTankStopsTheEngine) {
    // Both conditions are needed to burn: the switch off with a rate of 5 and the switch on with a
    // rate of 0 must each leave the tank untouched.
    struct Case {
        bool consumption;
        float rate;
        bool burns;
    } cases[] = {{false, 5.f, false}, {true, 0.f, false}, {true, 2.f, true}};
    for (const Case& k : cases) {
        GameObject& v = spawn("templates/vehicles/car_0.json", {0.f, 0.f, 0.f});
        auto& c = car(v);
        c.useFuelConsumption = k.consumption;
        c.fuelConsumptionRate = k.rate;
        c.StartEngine();
        key("W", true);
        seconds(2);
        key("W", false);
        // This frame runs with the throttle already up. At a rate of 2 it could burn about 0.03 at
        // most, well inside the 0.2 tolerance around 100 - 2 * 2 = 96.
        frames(1);
        if (k.burns)
            EXPECT_NEAR(c.fuel, 100.f - 2.f * k.rate, 0.2f) << "full throttle burns the rate per second";
        else
            EXPECT_FLOAT_EQ(c.fuel, 100.f);
        // The next case spawns at the same spot, so the old car has to be gone first or the two
        // bodies would overlap.
        engine.destroy(v);
        frames(1);
    }

    GameObject& v = spawn("templates/vehicles/car_0.json", {0.f, 0.f, 50.f});
    auto& c = car(v);
    c.useFuelConsumption = true;
    c.fuelConsumptionRate = 10;
    // At 10 per second, 3 units last about 0.3 s. After a full second the fuel must read exactly
    // 0, which shows it is clamped and not run down to -7.
    c.fuel = 3;
    c.StartEngine();
    key("W", true);
    seconds(1);
    EXPECT_FLOAT_EQ(c.fuel, 0.f);
    EXPECT_FALSE(c.engineRunning);
    c.StartEngine();
    EXPECT_FALSE(c.engineRunning) << "a dry tank does not start";
    // The toggle is a second way to start the engine, and it must refuse a dry tank just as
    // StartEngine does.
    c.KillOrStartEngine();
    EXPECT_FALSE(c.engineRunning);
    key("W", false);
}

TEST_F(VehicleTest, TheTankFillsWhileTheCarStandsInAReFuelZone) {
    GameObject& pump = engine.createObject("Pump");
    pump.setTag("ReFuel");
    // With the box size below, the zone spans x 17 to 23, y 0 to 3 and z -4 to 4, so the car at x
    // 20 stands in it and the one at x 0 does not.
    pump.transform().setPosition({20.f, 1.5f, 0.f});
    auto& box = pump.addComponent<BoxCollider>();
    box.setSize({6.f, 3.f, 8.f});
    box.setIsTrigger(true);

    GameObject& outside = spawn("templates/vehicles/car_0.json", {0.f, 0.f, 0.f}, 0, false);
    GameObject& inside = spawn("templates/vehicles/car_0.json", {20.f, 0.f, 0.f});
    for (GameObject* v : {&outside, &inside}) {
        // Consumption is on but neither engine is started, so the outside car's level must stay at
        // exactly 10.
        car(*v).useFuelConsumption = true;
        car(*v).fuel = 10;
    }
    seconds(1);
    EXPECT_FLOAT_EQ(car(outside).fuel, 10.f);
    // More than 10 units arrive in the first second. After five more the level must equal the
    // capacity exactly, so filling stops there.
    EXPECT_GT(car(inside).fuel, 20.f);
    seconds(5);
    EXPECT_FLOAT_EQ(car(inside).fuel, car(inside).fuelCapacity);
}

TEST_F(VehicleTest, ACarOnItsSideForThreeSecondsIsSetBackOnItsWheelsWhereItLies) {
    GameObject& v = spawn("templates/vehicles/car_0.json", {10.f, 1.2f, 10.f}, 40.f);
    // This replaces the rotation given by spawn: the same 40 degree heading plus a 90 degree roll.
    // The spawn height of 1.2 leaves room for the car to lie on its side.
    v.transform().setRotation(quatFromEuler({0.f, 40.f, 90.f}));
    seconds(2.5f);
    // The y of the up vector is the cosine of the tilt: 0.35 is about 70 degrees from upright, and
    // the 0.95 used below is about 18.
    EXPECT_LT(v.transform().up().y, 0.35f) << "still on its side before three seconds";
    const Vec3 lying = v.transform().position();
    seconds(1.5f);
    EXPECT_GT(v.transform().up().y, 0.95f);
    // Upright is checked again a second later to catch a car that tips over once it lands.
    seconds(1);
    EXPECT_GT(v.transform().up().y, 0.95f) << "lands on its wheels";
    EXPECT_NEAR(headingOf(v.transform().rotation()), 40.f, 2.f);
    const Vec3 now = v.transform().position();
    // Height is left out because a lying car's origin sits at a different level from a standing
    // one's; the next check bounds it separately.
    EXPECT_LT(glm::distance(Vec3(now.x, 0.f, now.z), Vec3(lying.x, 0.f, lying.z)), 1.f);
    EXPECT_LT(std::fabs(now.y), 0.3f);
}

TEST_F(VehicleTest, OnlyThePlayerVehicleHearsThePlayerAndOthersTheirOwnDriver) {
    GameObject& mine = spawn("templates/vehicles/car_0.json", {0.f, 0.f, 0.f});
    // The last argument keeps this car from becoming the player's vehicle, so held keys must not
    // reach it.
    GameObject& protocol = spawn("templates/vehicles/protocol_car.json", {20.f, 0.f, 0.f}, 0, false);
    // Both engines run, so a car that stays still does so for want of input and not for want of
    // power.
    car(mine).StartEngine();
    car(protocol).StartEngine();
    key("W", true);
    seconds(2);
    EXPECT_GT(car(mine).speedKmh(), 20.f);
    EXPECT_LT(car(protocol).speedKmh(), 1.f);
    key("W", false);
    vehicles::DriveInput ahead;
    ahead.throttle = 1;
    // One call is enough: the input stays in force for the two seconds that follow.
    car(protocol).setDriverInput(ahead);
    seconds(2);
    EXPECT_GT(car(protocol).speedKmh(), 20.f);
    EXPECT_EQ(engine.service<vehicles::VehicleScene>().activePlayerCar(), &car(mine));
}

TEST_F(VehicleTest, TheTruckIsSlowerAndTurnsWiderThanTheCar) {
    // The same inputs on both: full throttle, then full lock for four seconds.
    auto run = [this](const char* path, float x) {
        GameObject& v = spawn(path, {x, 0.f, 0.f});
        car(v).StartEngine();
        key("W", true);
        seconds(6);
        const float speed = car(v).speedKmh();
        key("W", false);
        key("S", true);
        seconds(5);
        key("S", false);
        key("W", true);
        key("D", true);
        // The lock is held for 1.5 s under throttle and 2.5 s coasting, which makes up the four
        // seconds.
        seconds(1.5f);
        key("W", false);
        seconds(2.5f);
        key("D", false);
        // The vehicle was spawned at heading 0 and not steered before this turn, so its heading is
        // the turn itself.
        const float turned = headingOf(v.transform().rotation());
        engine.destroy(v);
        frames(1);
        return std::pair{speed, turned};
    };
    const auto [carSpeed, carTurn] = run("templates/vehicles/car_0.json", 0.f);
    const auto [truckSpeed, truckTurn] = run("templates/vehicles/truck_0.json", 100.f);
    // The margin is a fifth: against a truck at 50 km/h the car must exceed 60.
    EXPECT_GT(carSpeed, truckSpeed * 1.2f);
    EXPECT_GT(carTurn, truckTurn);
}

TEST_F(VehicleTest, TheSirenFlashesRedAndBlueInModeOneAndIsDarkInModeZero) {
    GameObject& v = spawn("templates/vehicles/car_0.json");
    for (const char* side : {"SirenRed", "SirenBlue"}) {
        GameObject& bar = engine.createObject(side, &v);
        auto& l = bar.addComponent<Light>();
        l.setType(LightType::Point);
        // The lights start dark, so any brightness seen later was set by the siren.
        l.setIntensity(0);
    }
    auto& siren = *v.getComponent<vehicles::PoliceSiren>();
    auto* red = v.findChild("SirenRed")->getComponent<Light>();
    auto* blue = v.findChild("SirenBlue")->getComponent<Light>();
    frames(1);
    siren.SetMode(1);
    bool redLit = false, blueLit = false, bothAtOnce = false;
    // One second is sampled frame by frame. The flags accumulate, so each colour needs to be lit
    // only once, while a single frame with both lit fails the test.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        redLit = redLit || red->intensity() > 0.5f;
        blueLit = blueLit || blue->intensity() > 0.5f;
        bothAtOnce = bothAtOnce || (red->intensity() > 0.5f && blue->intensity() > 0.5f);
    }
    EXPECT_TRUE(redLit);
    EXPECT_TRUE(blueLit);
    EXPECT_FALSE(bothAtOnce);
    siren.SetMode(0);
    frames(1);
    EXPECT_EQ(red->intensity(), 0.f);
    EXPECT_EQ(blue->intensity(), 0.f);
}

TEST_F(VehicleTest, AHandbrakeTurnLeavesSkidmarksAndCleaningRemovesThemAll) {
    GameObject& m = engine.createObject("Skidmarks");
    // The car is handed no reference to this component; marks made during the drive must find
    // their way here by themselves.
    auto& marks = m.addComponent<vehicles::Skidmarks>();
    GameObject& v = spawn("templates/vehicles/car_0.json");
    car(v).StartEngine();
    key("W", true);
    seconds(3);
    EXPECT_EQ(marks.segmentCount(), 0) << "straight on, no slide";
    key("W", false);
    // The handbrake and full lock come in while the car still carries speed from three seconds of
    // throttle, which is what makes the tyres slide.
    key("Space", true);
    key("D", true);
    seconds(1.5f);
    key("Space", false);
    key("D", false);
    EXPECT_GT(marks.segmentCount(), 4);
    marks.CleanSkidmarks();
    EXPECT_EQ(marks.segmentCount(), 0);
}

TEST_F(VehicleTest, SkidmarksStayWithinTheirBoundReusingTheOldest) {
    GameObject& m = engine.createObject("Skidmarks");
    auto& marks = m.addComponent<vehicles::Skidmarks>();
    marks.maxMarks = 4;
    // Five points make four segments, so four full streaks hold 16. The loop's points lie 0.5
    // apart, well over the spacing, so none is too close to count.
    marks.pointsPerMark = 5;
    marks.spacing = 0.1f;
    const vehicles::Skidmarks::MarkId first = marks.AddSkidMark(0, {0.f, 0.f, 0.f});
    EXPECT_EQ(marks.segmentCount(), 0) << "a streak starts with its first point";
    vehicles::Skidmarks::MarkId id = first;
    // The returned id is fed back because it changes when a full streak gives way to a new one.
    for (int i = 1; i < 200; ++i) id = marks.AddSkidMark(id, {0.f, 0.f, 0.5f * static_cast<float>(i)});
    EXPECT_LE(marks.segmentCount(), 4 * 4);
    // Three full streaks, 12 segments, are the least to expect, since the newest may have only
    // just begun in a reused slot.
    EXPECT_GE(marks.segmentCount(), 3 * 4);
    EXPECT_EQ(m.children().size(), 4u) << "the oldest streaks were reused";
    for (GameObject* c : m.children()) EXPECT_TRUE(c->getComponent<LineRenderer>()->flat());
    // The first streak was reused: continuing it starts a fresh one; so does a jump.
    EXPECT_NE(marks.AddSkidMark(first, {50.f, 0.f, 0.f}), first);
    // The last point was at z 99.5, so this one is about 100 m on and must not be joined to it by
    // one long segment.
    EXPECT_NE(marks.AddSkidMark(id, {0.f, 0.f, 200.f}), id);
    marks.CleanSkidmarks();
    EXPECT_EQ(marks.segmentCount(), 0);
}

// The same drive twice in fresh engines gives bit-identical poses.
TEST(VehicleDeterminism, TheSameDriveGivesBitIdenticalPositions) {
    // Deriving from the fixture lets the test build it by hand. TestBody must be defined because
    // it is pure virtual in the test base class, and the using lines make the helpers callable
    // from outside. The framework does not run SetUp on such an object.
    struct Run : VehicleTest {
        void TestBody() override {}
        using VehicleTest::car;
        using VehicleTest::key;
        using VehicleTest::seconds;
        using VehicleTest::spawn;
    };
    auto drive = [] {
        Run t;
        GameObject& v = t.spawn("templates/vehicles/car_0.json");
        // The truck takes a fixed driver input while the car follows the keys, so both ways of
        // steering are covered by the comparison.
        GameObject& truck = t.spawn("templates/vehicles/truck_0.json", {8.f, 0.f, 0.f}, 10.f, false);
        Run::car(v).StartEngine();
        vehicles::DriveInput in;
        in.throttle = 0.8f;
        in.steer = 0.3f;
        Run::car(truck).StartEngine();
        Run::car(truck).setDriverInput(in);
        std::vector<float> poses;
        // Steps change one key each and the others stay as they were: in the fourth, W is still
        // down when Space joins it.
        const char* script[][2] = {{"W", "down"}, {"D", "down"},   {"D", "up"}, {"Space", "down"},
                                   {"A", "down"}, {"Space", "up"}, {"W", "up"}, {"S", "down"}};
        for (const auto& step : script) {
            t.key(step[0], std::strcmp(step[1], "down") == 0);
            t.seconds(0.7f);
            for (GameObject* o : {&v, &truck}) {
                const Vec3 p = o->transform().position();
                const Quat q = o->transform().rotation();
                // Seven floats for each of two vehicles after each of eight steps give 112 values
                // per drive.
                poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
            }
        }
        return poses;
    };
    const std::vector<float> a = drive();
    const std::vector<float> b = drive();
    // Equal sizes are required before the byte comparison, which would otherwise read past the
    // shorter buffer.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // Index 2 is the car's z after the first step. Two drives that never moved would also match,
    // so this rules out an empty pass.
    EXPECT_GT(std::fabs(a[2]), 1.f) << "the car moved";
}

}  // namespace vehicletest

namespace vehicletest {

TEST_F(VehicleTest, TheEngineSoundFollowsTheRevsAndTheSoundSwitchSilencesIt) {
    GameObject& v = spawn("templates/vehicles/car_0.json");
    auto& sound = *v.getComponent<vehicles::VehicleSound>();
    frames(2);
    EXPECT_EQ(sound.lowVolume() + sound.highVolume(), 0.f) << "engine off, no engine sound";
    car(v).StartEngine();
    seconds(1);
    // Idle is the baseline: the low loop leads, and the high loop has to more than double from
    // here under throttle.
    const float idleLow = sound.lowVolume(), idleHigh = sound.highVolume();
    EXPECT_GT(idleLow, idleHigh);
    key("W", true);
    seconds(0.5f);
    EXPECT_GT(sound.highVolume(), idleHigh * 2.f) << "revs up under throttle";
    EXPECT_GT(v.findChild("EngineLow")->getComponent<AudioSource>()->pitch(), 1.1f);
    auto* engineLoop = v.findChild("EngineHigh")->getComponent<AudioSource>();
    EXPECT_TRUE(engineLoop->isPlaying());
    bool on = false;
    // The switch reads the local by reference, so changing it later takes effect without
    // registering again.
    engine.service<vehicles::VehicleScene>().setSoundSwitch([&on] { return on; });
    frames(1);
    // W is still held, so the silence comes from the switch and not from falling revs. The loop
    // must stop playing, not merely drop to zero volume.
    EXPECT_FALSE(engineLoop->isPlaying());
    EXPECT_EQ(sound.highVolume(), 0.f);
    on = true;
    frames(1);
    EXPECT_TRUE(engineLoop->isPlaying());
    key("W", false);
}

}  // namespace vehicletest

namespace vehicletest {

TEST_F(VehicleTest, ACarSpawnsFrozenAndDrivesOnlyOnceItsBodyIsReleased) {
    std::string error;
    auto t = engine.content().loadTemplate("templates/vehicles/car_1.json", error);
    ASSERT_TRUE(t) << error;
    GameObject& v = engine.instantiate(*t);
    v.transform().setPosition({0.f, 0.5f, 0.f});
    // The template is instantiated directly here, so the test must name the player's vehicle
    // itself or the keys would not reach it.
    player = Ref<GameObject>(&v);
    auto* rb = v.getComponent<Rigidbody>();
    EXPECT_EQ(rb->constraints(), Rigidbody::FreezeAll);
    car(v).KillOrStartEngine();
    key("W", true);
    seconds(1);
    // The match is exact although the engine runs and the car hangs half a metre up: a frozen body
    // yields to neither gravity nor drive.
    EXPECT_EQ(v.transform().position(), Vec3(0.f, 0.5f, 0.f));
    rb->setConstraints(0);
    seconds(2);
    EXPECT_GT(v.transform().position().z, 5.f);
    EXPECT_LT(std::fabs(v.transform().position().y), 0.1f) << "settled on its wheels";
    key("W", false);
}

TEST_F(VehicleTest, AZoneOnAChildOfTheProtocolCarRidesWithItAndIsNotPartOfItsBody) {
    GameObject& protocol = spawn("templates/vehicles/protocol_car.json", {0.f, 0.f, 0.f}, 0, false);
    GameObject& zone = engine.createObject("Countdown", &protocol);
    // The box reaches from 13 m to 3 m behind the car and from the ground to 3 m up, so the
    // follower at z -9 starts inside it.
    zone.transform().setLocalPosition({0.f, 1.5f, -8.f});
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({10.f, 3.f, 10.f});
    box.setIsTrigger(true);
    GameObject& follower = spawn("templates/vehicles/car_0.json", {0.f, 0.f, -9.f});
    car(protocol).StartEngine();
    vehicles::DriveInput ahead;
    ahead.throttle = 0.5f;
    car(protocol).setDriverInput(ahead);
    seconds(3);
    EXPECT_GT(protocol.transform().position().z, 8.f) << "it drives away";
    EXPECT_LT(std::fabs(protocol.transform().position().y), 0.1f) << "the zone does not hold the car up";
    // The zone's world position must match its local offset carried through the parent's present
    // pose, to within a millimetre.
    EXPECT_NEAR(
        glm::distance(zone.transform().position(), protocol.transform().transformPoint({0.f, 1.5f, -8.f})),
        0.f, 1e-3f);
    // The zone has no body of its own, so its collider reports the parent's, yet as a trigger it
    // must not prop the car up.
    EXPECT_EQ(box.attachedRigidbody(), protocol.getComponent<Rigidbody>());
    EXPECT_LT(std::fabs(follower.transform().position().y), 0.1f) << "the zone is no ground for the follower";
    // The follower's engine is never started, so it would move only if the departing zone pushed
    // or dragged it.
    EXPECT_LT(glm::distance(follower.transform().position(), Vec3(0.f, 0.f, -9.f)), 0.2f);
}

}  // namespace vehicletest
