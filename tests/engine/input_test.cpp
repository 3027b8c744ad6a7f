// The input service: queued input takes effect at the next frame, presses last one frame.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

using namespace engine;

// Queues key, touch, pointer, pad and screen events on the input service and checks what it
// reports once a frame has run. Queued events wait until frame() steps the engine, which applies
// them and ages the earlier state: a press is new for one frame and then merely held. Each test
// gets an engine of its own, so no held key or finger leaks into the next.
struct InputTest : ::testing::Test {
    Engine eng;
    // Bound from eng, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    Input& in = eng.service<Input>();
    void frame() { eng.step(1.0 / 60.0); }
};

TEST_F(InputTest, KeysAreHeldFromTheNextFrameAndPressedForOne) {
    in.queueKey("W", true);
    EXPECT_FALSE(in.key("W")) << "nothing changes before the frame's input phase";
    frame();
    EXPECT_TRUE(in.key("W"));
    EXPECT_TRUE(in.keyPressed("W"));
    EXPECT_EQ(in.axis("Vertical"), 1.f);
    frame();
    EXPECT_TRUE(in.key("W"));
    EXPECT_FALSE(in.keyPressed("W"));
    in.queueKey("W", false);
    in.queueKey("Space", true);
    in.queueKey("Space", false);  // tapped within one frame: pressed and released, not held
    frame();
    EXPECT_FALSE(in.key("W"));
    EXPECT_TRUE(in.keyReleased("W"));
    EXPECT_TRUE(in.keyPressed("Space") && in.keyReleased("Space") && !in.key("Space"));
    EXPECT_TRUE(Input::isKeyName("F11") && Input::isKeyName("Escape") && !Input::isKeyName("Banana"));
}

TEST_F(InputTest, FingersGoThroughTheirPhases) {
    in.queueTouch(0, PointerAction::Down, {10, 10});
    frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(in.anyPointerHeld());
    frame();
    // With no event in this frame the finger stays down and goes from Began to Stationary by
    // itself.
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.queueTouch(0, PointerAction::Move, {40, 10});
    in.queueTouch(1, PointerAction::Down, {500, 500});
    frame();
    EXPECT_EQ(in.touch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(0)->delta, Vec2(30, 0));
    // A tenth of the finger's movement in pixels: from 10 to 40 is 30, which reads as 3.
    EXPECT_EQ(in.mouseX(), 3.f);  // the first finger drives the horizontal axis
    EXPECT_EQ(in.touch(1)->phase, TouchPhase::Began);
    in.queueTouch(0, PointerAction::Up, {40, 10});
    in.queueTouch(7, PointerAction::Up, {0, 0});     // never down: ignored
    in.queueTouch(42, PointerAction::Down, {0, 0});  // out of range: ignored
    frame();
    EXPECT_EQ(in.touch(0)->phase, TouchPhase::Ended);
    // A lifted finger is still listed for the frame in which it ended, so finger 0 counts beside
    // finger 1; the frame after drops it.
    EXPECT_EQ(in.touchCount(), 2);
    frame();
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0), nullptr);
}

TEST_F(InputTest, PointerPressReleaseDeltaAndScreenSize) {
    EXPECT_EQ(in.screenSize(), Vec2(1920, 1080));
    in.queuePointer(PointerAction::Down, {100, 100});
    frame();
    EXPECT_TRUE(in.pointerHeld() && in.pointerPressed());
    in.queuePointer(PointerAction::Move, {80, 100});
    frame();
    EXPECT_FALSE(in.pointerPressed());
    EXPECT_EQ(in.axis("Mouse X"), -2.f);
    in.queuePointer(PointerAction::Up, {80, 100});
    in.queueScreenSize(1280, 720);
    in.queueScreenSize(0, 720);  // nonsense: ignored
    frame();
    EXPECT_TRUE(in.pointerReleased() && !in.pointerHeld());
    // The release came at x = 80, where the pointer already was, so the axis falls back to 0.
    EXPECT_EQ(in.axis("Mouse X"), 0.f);
    EXPECT_EQ(in.screenSize(), Vec2(1280, 720));
    // The list holds this frame's events alone; the Down and Move of the earlier frames are gone.
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].action, PointerAction::Up);
    in.queueGamepadConnected(true);
    in.queueGamepadAxis(0, 5.f);
    in.queueGamepadButton(3, true);
    frame();
    EXPECT_TRUE(in.gamepad().connected && in.gamepad().buttons[3]);
    // The queued 5 is clamped to the axis limit of 1.
    EXPECT_EQ(in.gamepad().axes[0], 1.f);
}

}  // namespace
