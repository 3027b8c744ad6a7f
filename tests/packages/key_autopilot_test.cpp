// The scenario autopilot's key mode: only the bound keys, each on or off, decided at most
// every tenth of a second.
#include "app/key_autopilot.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "packages/vehicles/player_input.h"
#include "vehicle_fixture.h"

namespace vehicletest {

// Compares what PlayerInput reports after each frame with its report one frame earlier, so the
// pace is measured on the input the car gets, not inside the autopilot.
TEST_F(VehicleTest, TheKeyAutopilotPressesOnlyBoundKeysAtMostEveryTenthOfASecond) {
    auto& bindings = engine.service<engine::KeyBindings>();
    // Steering left moves to J before the autopilot exists. If the bind failed, the later checks
    // on J and A would say nothing about rebinding, so the test stops here.
    ASSERT_TRUE(bindings.bind(engine::KeyBindings::DriveLeft, engine::KeyBindings::Key1, "J"));
    auto& input = engine.service<engine::Input>();
    auto& asked = engine.service<vehicles::PlayerInput>();
    app::KeyAutopilot keys(engine);
    vehicles::DriveInput last;
    // Starting at -100 lets a first change on frame 0 pass the gap check: 0 - (-100) is 100, well
    // over 6.
    int lastChange = -100, changes = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // A wish that changes every frame: analogue steering swinging, throttle and brake in turn.
        vehicles::DriveInput wish;
        wish.steer = std::sin(static_cast<float>(frame) * 0.9f);
        wish.throttle = frame % 2 == 0 ? 0.8f : 0.f;
        wish.brake = frame % 2 == 1 ? 0.6f : 0.f;
        keys.drive(wish, 30.f);
        frames(1);
        const vehicles::DriveInput now = asked.drive();
        for (float axis : {now.steer, now.throttle, now.brake})
            EXPECT_TRUE(axis == 0.f || std::fabs(axis) == 1.f);
        if (now.steer != last.steer || now.throttle != last.throttle || now.brake != last.brake) {
            // Six frames are a tenth of a second at 60 a second. Axes that change in the same
            // frame count as one change.
            EXPECT_GE(frame - lastChange, 6) << "frame " << frame;
            lastChange = frame;
            ++changes;
        }
        if (now.steer < 0) {
            EXPECT_TRUE(input.key("J")) << "steers left through its rebound key";
        }
        EXPECT_FALSE(input.key("A")) << "A is no longer bound to steering";
        last = now;
    }
    // Guards against an autopilot that presses nothing, which would pass the whole loop. At six
    // frames apart, 120 frames leave room for 20 changes at most.
    EXPECT_GT(changes, 5);
    keys.release();
    frames(1);
    const vehicles::DriveInput rest = asked.drive();
    EXPECT_EQ(rest.steer, 0.f);
    EXPECT_EQ(rest.throttle, 0.f);
    EXPECT_EQ(rest.brake, 0.f);
}

TEST_F(VehicleTest, TheKeyAutopilotFliesThroughTheBoundFlightKeysAtMostEveryTenthOfASecond) {
    auto& bindings = engine.service<engine::KeyBindings>();
    using B = engine::KeyBindings;
    ASSERT_TRUE(bindings.bind(B::FlyClimb, B::Key1, "K"));
    auto& input = engine.service<engine::Input>();
    app::KeyAutopilot keys(engine);
    // Asks by action, not by key name, so a rebound key still counts as its action.
    const auto held = [&](B::Action a) { return bindings.held(a); };
    int lastChange = -100, changes = 0;
    bool was[B::kActionCount] = {};
    for (int frame = 0; frame < 120; ++frame) {
        // A wish that swings every frame: the turn, the climb, and a wanted speed over and
        // under the speed flown.
        app::FlightWish wish;
        wish.input.turn = std::sin(static_cast<float>(frame) * 0.9f);
        wish.input.lift = std::cos(static_cast<float>(frame) * 0.7f);
        wish.forwardSpeed = 10;
        // Against the 10 flown, the wanted speed cycles through faster (30), slower (2) and
        // backwards (-5), so forward and back are both called for.
        wish.wantedSpeed = frame % 3 == 0 ? 30.f : frame % 3 == 1 ? 2.f : -5.f;
        keys.fly(wish);
        frames(1);
        bool changed = false;
        // Walks the flight actions by number, so it relies on FlyForward to FlyDescend standing
        // together in the enum.
        for (int a = B::FlyForward; a <= B::FlyDescend; ++a) {
            const bool now = held(static_cast<B::Action>(a));
            changed = changed || now != was[a];
            was[a] = now;
        }
        EXPECT_FALSE(held(B::FlyForward) && held(B::FlyBack));
        EXPECT_FALSE(held(B::FlyLeft) && held(B::FlyRight));
        EXPECT_FALSE(held(B::FlyClimb) && held(B::FlyDescend));
        if (held(B::FlyClimb)) {
            EXPECT_TRUE(input.key("K")) << "climbs through its rebound key";
        }
        EXPECT_FALSE(input.key("Up") || input.key("Space")) << "the climb's old keys are not pressed";
        if (changed) {
            EXPECT_GE(frame - lastChange, 6) << "frame " << frame;
            lastChange = frame;
            ++changes;
        }
    }
    EXPECT_GT(changes, 5);
    keys.release();
    // The released keys are read only after a further step.
    frames(1);
    for (int a = B::FlyForward; a <= B::FlyDescend; ++a) EXPECT_FALSE(held(static_cast<B::Action>(a))) << a;
}

}  // namespace vehicletest
