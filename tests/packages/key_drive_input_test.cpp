/*
 * Feeds keys, gamepad axes and buttons through the engine's input queue, runs one frame and checks
 * the drive input that the controllers would read. The screen's slot holds half a turn of steering
 * throughout, so the result also shows how the two sources are added and clamped. Everything is
 * queued before the single step, which is what makes it count.
 */
#include "packages/vehicles/key_drive_input.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "packages/vehicles/player_input.h"

namespace {

using namespace engine;

struct Held {
    std::vector<const char*> keys;
    std::vector<std::pair<int, float>> axes;  // gamepad axis, value
    std::vector<int> buttons;
    // What the keys and gamepad give alone, without the screen's 0.5.
    vehicles::DriveInput want;
};

class KeyDrive : public ::testing::TestWithParam<Held> {};

TEST_P(KeyDrive, KeysAndTheGamepadFillTheKeysSlot) {
    Engine e;
    // The result is dropped: the call is there so that the service is running when the engine
    // steps.
    e.service<vehicles::KeyDriveInput>();
    auto& in = e.service<Input>();
    const Held& h = GetParam();
    for (const char* k : h.keys) in.queueKey(k, true);
    if (!h.axes.empty() || !h.buttons.empty()) in.queueGamepadConnected(true);
    for (auto [a, v] : h.axes) in.queueGamepadAxis(a, v);
    for (int b : h.buttons) in.queueGamepadButton(b, true);
    // The screen's slot adds to it; the controllers read the clamped sum.
    vehicles::DriveInput screen;
    screen.steer = 0.5f;
    e.service<vehicles::PlayerInput>().setDrive(vehicles::InputSource::Screen, screen);
    e.step(1.0 / 60.0);
    const vehicles::DriveInput got = e.service<vehicles::PlayerInput>().drive();
    // D gives 1 + 0.5, clamped to 1; Left gives -1 + 0.5 = -0.5.
    EXPECT_NEAR(got.steer, std::clamp(h.want.steer + 0.5f, -1.f, 1.f), 1e-5f);
    EXPECT_NEAR(got.throttle, h.want.throttle, 1e-5f);
    EXPECT_NEAR(got.brake, h.want.brake, 1e-5f);
    EXPECT_EQ(got.handbrake, h.want.handbrake);
}

INSTANTIATE_TEST_SUITE_P(
    Mapping, KeyDrive,
    ::testing::Values(Held{{}, {}, {}, {0.f, 0.f, 0.f, false}},
                      Held{{"W", "D"}, {}, {}, {1.f, 1.f, 0.f, false}},
                      Held{{"Up", "Left", "Space"}, {}, {}, {-1.f, 1.f, 0.f, true}},
                      Held{{"S", "A", "D"}, {}, {}, {0.f, 0.f, 1.f, false}},
                      Held{{"Down"}, {}, {}, {0.f, 0.f, 1.f, false}},
                      // Left stick, right trigger, left trigger, B; a stick inside its dead zone is still.
                      Held{{}, {{0, -1.f}, {5, 1.f}, {4, 0.1f}}, {1}, {-1.f, 1.f, 0.f, true}},
                      Held{{}, {{0, 0.1f}, {4, 1.f}}, {}, {0.f, 0.f, 1.f, false}},
                      // A held key wins over the stick's steering.
                      Held{{"A"}, {{0, 1.f}}, {}, {-1.f, 0.f, 0.f, false}}));

}  // namespace
