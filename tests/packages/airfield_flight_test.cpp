// The whole airfield course flown with held keys only, as a player would: take off from the
// start pad, fly through the three rings in order, and land on the landing pad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/helicopter/flight_controls.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/helicopter/ring_sequence.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

struct Step {
    double at;  // seconds from the start
    const char* key;
    bool down;
};

// The course flown in a world of its own.
struct CourseFlight {
    std::vector<int> armedAt;  // the armed ring after each change
    bool finished = false;
    bool grounded = false;
    engine::Vec3 end{0.f};
    engine::Vec3 pad{0.f};
};

CourseFlight flyTheCourse() {
    VehicleWorld w;
    engine::GameObject& field = w.place("templates/test_track/airfield.json");
    auto& seq = *field.getComponent<helicopter::RingSequence>();
    engine::GameObject& heli = w.spawn("templates/vehicles/chinock.json");
    auto& ctl = *heli.getComponent<helicopter::HelicopterController>();
    w.engine.createObject("ChinockController").addComponent<helicopter::FlightControls>();
    // The same timeline as tests/scenarios/helicopter_airfield.txt.
    const std::vector<Step> plan = {
        {0.0, "Space", true}, {4.5, "Space", false}, {5.5, "W", true},     {9.9, "D", true},
        {10.3, "D", false},   {12.5, "W", false},    {19.0, "Down", true}, {26.0, "Down", false},
    };
    CourseFlight out;
    double t = 0;
    std::size_t next = 0;
    int lastArmed = seq.armed;
    while (t < 28.0) {
        while (next < plan.size() && plan[next].at <= t + 1e-9) {
            w.key(plan[next].key, plan[next].down);
            ++next;
        }
        w.frames(1);
        t += 1.0 / 60.0;
        if (seq.armed != lastArmed) {
            out.armedAt.push_back(seq.armed);
            lastArmed = seq.armed;
        }
    }
    out.finished = seq.finished();
    out.grounded = ctl.grounded();
    out.end = heli.transform().position();
    out.pad = field.findChild("LandingPad")->transform().position();
    return out;
}

TEST(AirfieldFlightTest, TakesOffFliesTheRingsInOrderAndLandsOnThePad) {
    const CourseFlight f = flyTheCourse();
    EXPECT_EQ(f.armedAt, (std::vector<int>{1, 2, 3})) << "the rings, one after the other";
    EXPECT_TRUE(f.finished);
    EXPECT_TRUE(f.grounded);
    EXPECT_NEAR(f.end.y, 1.f, 0.1f) << "on the pad's deck, not the ground beside it";
    EXPECT_LT(glm::length(engine::Vec2(f.end.x - f.pad.x, f.end.z - f.pad.z)), 7.f) << "within the deck";
}

TEST(AirfieldFlightTest, TheSameKeysFlyTheSamePathToTheBit) {
    const CourseFlight a = flyTheCourse();
    const CourseFlight b = flyTheCourse();
    EXPECT_EQ(a.end.x, b.end.x);
    EXPECT_EQ(a.end.y, b.end.y);
    EXPECT_EQ(a.end.z, b.end.z);
}

}  // namespace
}  // namespace vehicletest
