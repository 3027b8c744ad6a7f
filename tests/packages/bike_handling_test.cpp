// How the bikes answer held keys: the turn full lock gives in a second at each speed and pedal,
// with no spin once let go, and the stopping distance from 90 km/h.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/physics/rigidbody.h"
#include "packages/motorcycle/bike_controller.h"
#include "vehicle_fixture.h"

namespace vehicletest {

using namespace engine;

namespace {

// Measures how the bikes respond to the keyboard and prints the figures next to the limits they
// are held to. Both tests follow one course for each bike template: spawn it, set its engine flag,
// let it settle for half a second, bring it up to speed with W, then hold the keys under test and
// compare headings or positions. The runs of a test share one world and one set of keys, so each
// run has to release its keys and destroy its bike before the next begins.
enum class Pedal { Throttle, Coast, Brake };

const char* pedalName(Pedal p) {
    return p == Pedal::Throttle ? "throttle" : p == Pedal::Coast ? "coast" : "brake";
}

// Folds the difference into 0 to 180 degrees, so crossing north does no harm: from 350 to 10 the
// raw 340 becomes 20. The direction is lost, and a turn of 200 degrees would read as 160.
float turnBetween(float from, float to) {
    float d = std::fmod(std::fabs(to - from), 360.f);
    return d > 180.f ? 360.f - d : d;
}

motorcycle::BikeController& bikeOf(GameObject& v) {
    return *v.getComponent<motorcycle::BikeController>();
}

// Up to `kmh` along its heading with the throttle, then off it.
void reach(VehicleWorld& w, GameObject& v, float kmh) {
    // W is let go at the end so that the caller chooses the pedal. The loop gives up after 1200
    // frames, or 20 s, so a bike that cannot reach the speed does not hang the test.
    w.key("W", true);
    for (int i = 0; i < 60 * 20 && bikeOf(v).speedKmh() < kmh; ++i) w.frames(1);
    w.key("W", false);
}

constexpr const char* kBikes[] = {"templates/vehicles/bike_0.json", "templates/vehicles/bike_1.json",
                                  "templates/vehicles/bike_2.json", "templates/vehicles/bike_3.json"};

}  // namespace

TEST_F(VehicleTest, BikesFullLockForOneSecondTurnsBetween35And70DegreesAtAnySpeedAndPedal) {
    const float speeds[] = {20.f, 40.f, 60.f, 90.f};
    const Pedal pedals[] = {Pedal::Throttle, Pedal::Coast, Pedal::Brake};
    // Numbers the 48 runs to pick a lane: 24 to a row, 75 m apart in x, and run 24 starts the
    // second row, 600 m further along z.
    int n = 0;
    for (const char* kind : kBikes)
        for (float kmh : speeds)
            for (Pedal p : pedals) {
                // Each run on fresh ground: a grid of lanes, 600 m long.
                GameObject& v = spawn(kind, {-900.f + static_cast<float>(n % 24) * 75.f, 0.f,
                                             -900.f + static_cast<float>(n / 24) * 600.f});
                ++n;
                bikeOf(v).startEngine = true;
                frames(30);
                reach(*this, v, kmh);
                const float before = headingOf(v.transform().rotation());
                // Coast presses neither pedal, so the bike just rolls while it turns.
                if (p == Pedal::Throttle) key("W", true);
                if (p == Pedal::Brake) key("S", true);
                key("D", true);
                seconds(1);
                const float turned = turnBetween(before, headingOf(v.transform().rotation()));
                key("D", false);
                key("W", false);
                key("S", false);
                seconds(1.5);
                // Measured from the heading before the turn, not from the release, which is why
                // the limit below is the turn itself plus 30 degrees.
                const float after = turnBetween(before, headingOf(v.transform().rotation()));
                const char* name = std::strrchr(kind, '/') + 1;
                std::printf("%s %3.0f km/h %-8s: %5.1f deg in 1 s, %5.1f after release\n", name, kmh,
                            pedalName(p), turned, after);
                // Braking from 20 or 40 km/h stops the bike within the second.
                if (p != Pedal::Brake || kmh > 50.f) {
                    EXPECT_GE(turned, 35.f) << name << " " << kmh << " km/h " << pedalName(p);
                }
                EXPECT_LE(turned, 70.f) << name << " " << kmh << " km/h " << pedalName(p);
                EXPECT_LE(after, turned + 30.f)
                    << "no spin after letting go: " << name << " " << kmh << " " << pedalName(p);
                EXPECT_TRUE(bikeOf(v).upright()) << name << " " << kmh << " km/h " << pedalName(p);
                engine.destroy(v);
                frames(1);
            }
}

TEST_F(VehicleTest, BikesBrakeFrom90ToAStopInUnder40Metres) {
    float x = 0;
    for (const char* kind : kBikes) {
        const char* name = std::strrchr(kind, '/') + 1;
        GameObject& v = spawn(kind, {x, 0.f, -900.f});
        x += 40.f;
        bikeOf(v).startEngine = true;
        frames(30);
        reach(*this, v, 90.f);
        const Vec3 from = v.transform().position();
        key("S", true);
        int braking = 0;
        // Speed along the heading is signed, so the loop ends as soon as the bike stops going
        // forward, even if the held brake then backs it up. The 600-frame cap is 10 s.
        while (glm::dot(v.getComponent<Rigidbody>()->velocity(), v.transform().forward()) > 0.2f &&
               braking < 600) {
            frames(1);
            ++braking;
        }
        key("S", false);
        const float stop = glm::distance(from, v.transform().position());
        std::printf("%s: 90->0 in %.1f m, %.2f s\n", name, stop, braking / 60.f);
        EXPECT_LT(stop, 40.f) << name;
        EXPECT_TRUE(bikeOf(v).upright()) << name;
        engine.destroy(v);
        frames(1);
    }
}

}  // namespace vehicletest
