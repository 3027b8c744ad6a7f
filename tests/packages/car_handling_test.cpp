// How the ground vehicles answer held keys: the turn full lock gives in a second at each speed
// and pedal, the line with no steering, the coast-down and the stopping distance.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_sound.h"
#include "vehicle_fixture.h"

namespace vehicletest {

using namespace engine;

namespace {

enum class Pedal { Throttle, Coast, Brake };

const char* pedalName(Pedal p) {
    return p == Pedal::Throttle ? "throttle" : p == Pedal::Coast ? "coast" : "brake";
}

// Unsigned change of heading from `from` to `to`, in degrees.
float turnBetween(float from, float to) {
    float d = std::fmod(std::fabs(to - from), 360.f);
    return d > 180.f ? 360.f - d : d;
}

// Brings the player's vehicle up to `kmh` along its heading with the throttle, then lets go.
void reach(VehicleWorld& w, GameObject& v, float kmh) {
    w.key("W", true);
    for (int i = 0; i < 60 * 20 && w.car(v).speedKmh() < kmh; ++i) w.frames(1);
    w.key("W", false);
}

}  // namespace

TEST_F(VehicleTest, FullLockForOneSecondTurnsBetween35And70DegreesAtAnySpeedAndPedal) {
    const char* kinds[] = {"templates/vehicles/car_0.json", "templates/vehicles/car_3.json",
                           "templates/vehicles/protocol_car.json", "templates/vehicles/truck_0.json"};
    const float speeds[] = {20.f, 40.f, 60.f, 90.f};
    const Pedal pedals[] = {Pedal::Throttle, Pedal::Coast, Pedal::Brake};
    int n = 0;
    for (const char* kind : kinds)
        for (float kmh : speeds)
            for (Pedal p : pedals) {
                // Each run on fresh ground: a grid of lanes, 600 m long.
                GameObject& v = spawn(kind, {-900.f + static_cast<float>(n % 24) * 75.f, 0.f,
                                             -900.f + static_cast<float>(n / 24) * 600.f});
                ++n;
                car(v).StartEngine();
                frames(30);
                reach(*this, v, kmh);
                const float before = headingOf(v.transform().rotation());
                if (p == Pedal::Throttle) key("W", true);
                if (p == Pedal::Brake) key("S", true);
                key("D", true);
                seconds(1);
                const float turned = turnBetween(before, headingOf(v.transform().rotation()));
                key("D", false);
                key("W", false);
                key("S", false);
                // After letting go it must not keep spinning.
                seconds(1.5);
                const float after = turnBetween(before, headingOf(v.transform().rotation()));
                const char* name = std::strrchr(kind, '/') + 1;
                std::printf("%s %3.0f km/h %-8s: %5.1f deg in 1 s, %5.1f after release\n", name, kmh,
                            pedalName(p), turned, after);
                // Braking from 20 or 40 km/h stops the car within the second.
                if (p != Pedal::Brake || kmh > 50.f) {
                    EXPECT_GE(turned, 35.f) << name << " " << kmh << " km/h " << pedalName(p);
                }
                EXPECT_LE(turned, 70.f) << name << " " << kmh << " km/h " << pedalName(p);
                EXPECT_LE(after, turned + 30.f)
                    << "no spin after letting go: " << name << " " << kmh << " " << pedalName(p);
                engine.destroy(v);
                frames(1);
            }
}

TEST_F(VehicleTest, WithNoSteeringTheCarHoldsItsLineCoastsDownAndBrakesShort) {
    const char* kinds[] = {"templates/vehicles/car_0.json", "templates/vehicles/car_3.json",
                           "templates/vehicles/protocol_car.json"};
    float x = 0;
    for (const char* kind : kinds) {
        const char* name = std::strrchr(kind, '/') + 1;
        GameObject& v = spawn(kind, {x, 0.f, -900.f});
        x += 40.f;
        car(v).StartEngine();
        frames(30);
        // Straight line: full throttle over 100 m after a knock that starts it turning, sideways
        // drift measured from the start.
        key("W", true);
        frames(20);
        v.getComponent<Rigidbody>()->setAngularVelocity({0.f, 0.3f, 0.f});
        const float startZ = v.transform().position().z;
        for (int i = 0; i < 60 * 30 && v.transform().position().z < startZ + 100.f; ++i) frames(1);
        const float drift = std::fabs(v.transform().position().x - (x - 40.f));
        key("W", false);
        key("S", true);
        for (int i = 0; i < 600 && car(v).speedKmh() > 60.f; ++i) frames(1);
        key("S", false);
        reach(*this, v, 70.f);
        // Coast-down from 70 to 50 km/h.
        int coast = 0;
        while (car(v).speedKmh() > 50.f && coast < 60 * 10) {
            frames(1);
            ++coast;
        }
        reach(*this, v, 90.f);
        const Vec3 from = v.transform().position();
        key("S", true);
        int braking = 0;
        while (glm::dot(v.getComponent<Rigidbody>()->velocity(), v.transform().forward()) > 0.2f &&
               braking < 600) {
            frames(1);
            ++braking;
        }
        key("S", false);
        const float stop = glm::distance(from, v.transform().position());
        std::printf("%s: drift %.2f m over 100 m, 70->50 coast %.2f s, 90->0 in %.1f m\n", name, drift,
                    coast / 60.f, stop);
        EXPECT_LT(drift, 0.5f) << name;
        EXPECT_GE(coast / 60.f, 2.f) << name;
        EXPECT_LE(coast / 60.f, 3.f) << name;
        EXPECT_LT(stop, 40.f) << name;
        engine.destroy(v);
        frames(1);
    }
}

}  // namespace vehicletest

namespace vehicletest {

// A long wall across the car's way, 30 m ahead of the origin.
static void wallAcross(VehicleWorld& w, float z) {
    GameObject& wall = w.engine.createObject("Wall");
    wall.transform().setPosition({0.f, 1.f, z});
    wall.addComponent<BoxCollider>().setSize({400.f, 2.f, 1.f});
}

TEST_F(VehicleTest, WallsGlancingHitsSlideAlongHeadOnStopsAndReverseWithSteeringFrees) {
    wallAcross(*this, 40.f);
    struct Case {
        float heading;      // degrees off straight at the wall
        float minAlongKmh;  // speed kept along the wall just after the hit
    } cases[] = {{75.f, 25.f}, {0.f, 0.f}, {30.f, 0.f}};
    float x = -150;
    for (const Case& k : cases) {
        GameObject& v = spawn("templates/vehicles/car_0.json", {x, 0.f, 40.f - 25.f}, k.heading);
        x += 100;
        car(v).StartEngine();
        frames(20);
        // Up to speed towards the wall (a glancing run starts closer, the wall is 25 m ahead).
        key("W", true);
        for (int i = 0; i < 600 && v.transform().position().z < 40.f - 3.5f; ++i) frames(1);
        key("W", false);
        frames(30);
        const Vec3 vel = v.getComponent<Rigidbody>()->velocity();
        const float along = std::fabs(vel.x) * 3.6f;
        std::printf("heading %.0f: %.1f km/h along the wall, %.1f into it, z %.2f\n", k.heading, along,
                    vel.z * 3.6f, v.transform().position().z);
        EXPECT_LT(v.transform().position().z, 40.f) << "never through the wall";
        if (k.minAlongKmh > 0) {
            EXPECT_GT(along, k.minAlongKmh) << "a glancing hit keeps its speed along the wall";
        }
        // Nose against the wall, throttle held: then reverse with full lock frees it.
        key("W", true);
        seconds(2);
        key("W", false);
        const Vec3 pinned = v.transform().position();
        key("S", true);
        key("A", true);
        seconds(2.5);
        key("S", false);
        key("A", false);
        const float away = glm::distance(pinned, v.transform().position());
        std::printf("heading %.0f: backed %.1f m away\n", k.heading, away);
        EXPECT_GT(away, 2.f) << "heading " << k.heading;
        EXPECT_LT(v.transform().position().z, pinned.z + 0.1f) << "away from the wall, not into it";
        engine.destroy(v);
        frames(1);
    }
}

TEST_F(VehicleTest, AHeadOnHitBouncesTheCarBackShortly) {
    wallAcross(*this, 40.f);
    struct Case {
        const char* vehicle;
        float kmh;    // speed at the wall
        bool holdOn;  // throttle still held into the wall
    } cases[] = {{"templates/vehicles/car_0.json", 30, false},
                 {"templates/vehicles/car_0.json", 60, true},
                 {"templates/vehicles/truck_0.json", 40, false}};
    float x = -150;
    for (const Case& k : cases) {
        const std::string name = std::string(k.vehicle) + " " + std::to_string(int(k.kmh)) + " km/h";
        GameObject& v = spawn(k.vehicle, {x, 0.f, -60.f});
        x += 100;
        car(v).StartEngine();
        frames(20);
        // The speed held up to a few metres before the wall.
        bool held = false;
        for (int i = 0; i < 60 * 30 && v.transform().position().z < 40.f - 8.f; ++i) {
            if (held != (car(v).speedKmh() < k.kmh)) key("W", held = !held);
            frames(1);
        }
        if (held != k.holdOn) key("W", held = k.holdOn);
        // Into the wall; then the most it moves back, and where it comes to rest.
        float back = 0, nearest = 1e9f;
        int hit = -1;
        for (int i = 0; i < 60 * 6; ++i) {
            frames(1);
            const float vz = v.getComponent<Rigidbody>()->velocity().z;
            const float front = v.transform().position().z;
            nearest = std::min(nearest, 40.f - front);
            if (hit < 0 && vz < -0.5f) hit = i;
            if (hit >= 0) back = std::max(back, -vz);
            if (hit >= 0 && i > hit + 90) break;
        }
        if (k.holdOn) key("W", false);
        seconds(1.5);
        const float rest = 40.f - v.transform().position().z;
        std::printf("%s: bounced back at %.2f m/s, nearest %.2f m, at rest %.2f m from the wall\n",
                    name.c_str(), back, nearest, rest);
        ASSERT_GE(hit, 0) << name << ": no bounce";
        EXPECT_GT(back, 0.8f) << name;
        EXPECT_LT(back, 3.5f) << name << ": a short bounce, not a spring";
        EXPECT_LT(rest - nearest, 3.f) << name << ": it stays by the wall";
        EXPECT_LT(car(v).speedKmh(), 1.f) << name << ": and comes to rest";
        engine.destroy(v);
        frames(1);
    }
}

}  // namespace vehicletest

namespace vehicletest {

TEST_F(VehicleTest, AHardHitThudsAndShakesTheChaseCameraBriefly) {
    wallAcross(*this, 40.f);
    GameObject& v = spawn("templates/vehicles/car_0.json", {0.f, 0.f, 0.f});
    GameObject& cam = engine.createObject("Camera");
    cam.addComponent<Camera>();
    auto& chase = cam.addComponent<vehicles::ChaseCamera>();
    chase.target = Ref<GameObject>(&v);
    car(v).StartEngine();
    frames(10);
    key("W", true);
    bool shook = false;
    int frame = 0;
    for (; frame < 600 && !shook; ++frame) {
        frames(1);
        shook = glm::length(chase.shake()) > 0.01f;
    }
    key("W", false);
    ASSERT_TRUE(shook) << "the wall gave no blow";
    const auto* sound = v.getComponent<vehicles::VehicleSound>();
    ASSERT_NE(sound, nullptr);
    EXPECT_GT(sound->lastBlow(), 8.f) << "a blow of the speed it hit at";
    EXPECT_LE(glm::length(chase.shake()), chase.maxShake + 1e-4f);
    seconds(0.5);
    EXPECT_EQ(chase.shake(), Vec3(0.f)) << "short";
}

}  // namespace vehicletest
