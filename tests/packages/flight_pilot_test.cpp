// The scenario autopilot's helicopter pilot: what it asks in the cases that make or break a
// flown course.
#include "app/flight_pilot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The defaults are a craft hanging still in the air at heading 0, so a row spells out only what
// differs from that.
app::FlightState at(engine::Vec3 p, float heading = 0, engine::Vec3 v = engine::Vec3(0.f),
                    bool grounded = false) {
    app::FlightState s;
    s.position = p;
    s.headingDeg = heading;
    s.velocity = v;
    s.grounded = grounded;
    return s;
}

// The default axis is +z, the way heading 0 faces, so a ring further along +z can be flown through
// without a turn.
app::FlightGoal ring(engine::Vec3 p, engine::Vec3 axis = {0, 0, 1}) {
    app::FlightGoal g;
    g.point = p;
    g.axis = axis;
    return g;
}

// Leaves the axis unset; land is what marks the goal as a zone to stop over and come down on.
app::FlightGoal landing(engine::Vec3 p) {
    app::FlightGoal g;
    g.point = p;
    g.land = true;
    return g;
}

struct Case {
    std::string name;
    app::FlightState state;
    app::FlightGoal goal;
    int turn;        // sign of the turn asked
    int lift;        // sign of the climb asked
    float minSpeed;  // the wanted speed along the heading lies in [minSpeed, maxSpeed]
    float maxSpeed;
    // False by default, so the table's rows also check that the pilot does not report a landing
    // while airborne.
    bool landed = false;
};

// Each row is one fly call on a const pilot. In the off-axis row the heading of 16.7 degrees is
// atan(30/100), the exact bearing of the ring's middle: steering for the middle would ask no turn,
// so the expected right turn shows the aim lies before the ring.
TEST(FlightPilot, AsksWhatTheCourseNeeds) {
    const Case cases[] = {
        {"a ring straight ahead at its height: full speed, no turn", at({0, 45, 0}), ring({0, 45, 60}), 0, 0,
         20, 40},
        {"a ring off to the right: turns right (heading grows)", at({0, 45, 0}),
         ring({60, 45, 60}, {1, 0, 1}), 1, 0, 0, 40},
        {"a ring to the left behind: turns left, no speed", at({0, 45, 0}), ring({-60, 45, -20}, {-1, 0, 0}),
         -1, 0, 0, 0.5f},
        {"well below a ring: climbs before it flies on", at({0, 1, 0}), ring({0, 45, 60}), 0, 1, 0, 6},
        {"above a ring: goes down to it", at({0, 55, 0}), ring({0, 45, 60}), 0, -1, 20, 40},
        {"nose on the middle of a ring off its axis: turns on to aim before it, on the axis",
         at({0, 45, 0}, 16.7f), ring({30, 45, 100}, {0, 0, 1}), 1, 0, 20, 40},
        {"far from the landing zone: holds its height and flies", at({0, 45, 0}), landing({0, 12, 200}), 0, 0,
         20, 40},
        {"near the zone, fast: slows to stop over the middle", at({0, 45, 0}, 0, {0, 0, 20}),
         landing({0, 12, 12}), 0, 0, 0, 8},
        {"over the middle and still: straight down", at({1, 30, 1}), landing({0, 12, 0}), 0, -1, 0, 0},
        {"over the middle, drifting fast: no descent yet", at({1, 30, 1}, 0, {0, 0, 8}), landing({0, 12, 0}),
         0, 0, 0, 0},
        {"just past the zone: backs up to it", at({0, 30, 12}), landing({0, 12, 0}), 0, 0, -12, -0.5f},
    };
    const app::FlightPilot pilot;
    for (const Case& c : cases) {
        const app::FlightWish w = pilot.fly(c.state, c.goal);
        // Within 0.05 of zero counts as nothing asked, so a tiny correction still passes a row
        // that expects 0.
        const auto sign = [](float x) { return x > 0.05f ? 1 : x < -0.05f ? -1 : 0; };
        EXPECT_EQ(sign(w.input.turn), c.turn) << c.name;
        EXPECT_EQ(sign(w.input.lift), c.lift) << c.name;
        // Both ends are inclusive, so a row with 0 and 0 demands a wanted speed of exactly zero.
        EXPECT_GE(w.wantedSpeed, c.minSpeed) << c.name;
        EXPECT_LE(w.wantedSpeed, c.maxSpeed) << c.name;
        EXPECT_EQ(w.landed, c.landed) << c.name;
        // The stick's forward is the wanted speed in the helicopter's own range.
        const float stick =
            w.wantedSpeed >= 0 ? w.wantedSpeed / pilot.maxForwardSpeed : w.wantedSpeed / pilot.maxBackSpeed;
        EXPECT_FLOAT_EQ(w.input.forward, stick) << c.name;
    }
}

// The craft stands about 2.2 m from the middle and far below the goal's 12 m, so neither offset
// may keep the pilot from landing. The inputs are compared with exact zero, without the table's
// dead band.
TEST(FlightPilot, OnTheGroundAtTheZoneItLetsGo) {
    const app::FlightWish w =
        app::FlightPilot{}.fly(at({2, 0.2f, 1}, 0, engine::Vec3(0.f), true), landing({0, 12, 0}));
    EXPECT_TRUE(w.landed);
    EXPECT_EQ(w.input.lift, 0.f);
    EXPECT_EQ(w.input.forward, 0.f);
    EXPECT_EQ(w.input.turn, 0.f);
}

}  // namespace
