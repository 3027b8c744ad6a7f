// The whole airfield course flown with held keys only, as a player would: take off from the
// start pad, fly through the three rings in order, and land on the landing pad.
#include <gtest/gtest.h>

#include <cstdio>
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

class AirfieldFlightTest : public VehicleFixture {};

TEST_F(AirfieldFlightTest, TakesOffFliesTheRingsInOrderAndLandsOnThePad) {
    engine::GameObject& field = spawn("templates/test_track/airfield.json");
    auto& seq = *field.getComponent<helicopter::RingSequence>();
    engine::GameObject& heli = spawn("templates/vehicles/chinock.json");
    auto& ctl = *heli.getComponent<helicopter::HelicopterController>();
    eng.createObject("ChinockController").addComponent<helicopter::FlightControls>();
    // The same timeline as tests/scenarios/helicopter_airfield.txt.
    const std::vector<Step> plan = {
        {0.0, "Space", true}, {4.5, "Space", false}, {5.5, "W", true},     {9.9, "D", true},
        {10.3, "D", false},   {12.5, "W", false},    {19.0, "Down", true}, {26.0, "Down", false},
    };
    std::vector<int> armedAt;
    double t = 0;
    std::size_t next = 0;
    int lastArmed = seq.armed;
    while (t < 28.0) {
        while (next < plan.size() && plan[next].at <= t + 1e-9) {
            key(plan[next].key, plan[next].down);
            ++next;
        }
        frames(1);
        t += 1.0 / 60.0;
        if (seq.armed != lastArmed) {
            armedAt.push_back(seq.armed);
            lastArmed = seq.armed;
        }
        if (std::getenv("FLIGHT_TRACE") && static_cast<int>(t * 60) % 30 == 0) {
            const engine::Vec3 p = heli.transform().position();
            std::printf("t=%.1f pos=%.1f %.1f %.1f heading=%.1f armed=%d grounded=%d\n", t, p.x, p.y, p.z,
                        engine::headingOf(heli.transform().rotation()), seq.armed, ctl.grounded() ? 1 : 0);
        }
    }
    EXPECT_EQ(armedAt, (std::vector<int>{1, 2, 3})) << "the rings, one after the other";
    EXPECT_TRUE(seq.finished());
    const engine::Vec3 pad = field.findChild("LandingPad")->transform().position();
    const engine::Vec3 p = heli.transform().position();
    EXPECT_TRUE(ctl.grounded());
    EXPECT_NEAR(p.y, 1.f, 0.1f) << "on the pad's deck, not the ground beside it";
    EXPECT_LT(glm::length(engine::Vec2(p.x - pad.x, p.z - pad.z)), 7.f) << "within the deck";
}

}  // namespace
}  // namespace vehicletest
