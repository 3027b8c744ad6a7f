// The helicopter's controls in the play screen's ChinockController object: the key and
// gamepad table, the on-screen sticks, and input only while the object is active.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"
#include "packages/helicopter/flight_controls.h"
#include "packages/helicopter/flight_stick.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/vehicles/player_input.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

using vehicles::FlightInput;
using vehicles::InputSource;

// The controls object starts hidden, so a test must call setActive(true) before keys, gamepad or
// sticks can reach the flight input, and it can first check that nothing gets through without
// that.
class ChinockControllerTest : public VehicleTest {
  protected:
    ChinockControllerTest() : controls(engine.createObject("ChinockController")) {
        controls.setActive(false);
        controls.addComponent<helicopter::FlightControls>();
    }
    // Reads the service directly and steps nothing. Called right after setActive, it shows what
    // that call did by itself, not what the next frame would do.
    FlightInput asked() { return engine.service<vehicles::PlayerInput>().flight(); }
    engine::GameObject& controls;
};

// The keys go down together, and want is the answer one frame later in the order forward, turn,
// lift, strafe. So {0, -1, 0, 0} is a left turn.
struct KeyCase {
    std::vector<std::string> keys;
    FlightInput want;
};

TEST_F(ChinockControllerTest, KeysFlyTurnClimbAndDescend) {
    // Opposite keys cancel, even across the letter and arrow sets: A gives -1 and Right gives +1,
    // so the turn is 0. Separate axes do not disturb each other, as W, D and Space show. None of
    // these keys strafes.
    const std::vector<KeyCase> cases = {
        {{"W"}, {1, 0, 0, 0}},          {{"S"}, {-1, 0, 0, 0}},
        {{"A"}, {0, -1, 0, 0}},         {{"Left"}, {0, -1, 0, 0}},
        {{"D"}, {0, 1, 0, 0}},          {{"Right"}, {0, 1, 0, 0}},
        {{"Up"}, {0, 0, 1, 0}},         {{"Space"}, {0, 0, 1, 0}},
        {{"Down"}, {0, 0, -1, 0}},      {{"LeftShift"}, {0, 0, -1, 0}},
        {{"W", "S"}, {0, 0, 0, 0}},     {{"W", "D", "Space"}, {1, 1, 1, 0}},
        {{"A", "Right"}, {0, 0, 0, 0}}, {{"Escape", "Return"}, {0, 0, 0, 0}},
    };
    controls.setActive(true);
    for (const auto& c : cases) {
        std::string label;
        for (const auto& k : c.keys) label += k + " ";
        for (const auto& k : c.keys) key(k, true);
        frames(1);
        const FlightInput got = asked();
        EXPECT_EQ(got.forward, c.want.forward) << label;
        EXPECT_EQ(got.turn, c.want.turn) << label;
        EXPECT_EQ(got.lift, c.want.lift) << label;
        EXPECT_EQ(got.strafe, c.want.strafe) << label;
        for (const auto& k : c.keys) key(k, false);
        frames(1);
        EXPECT_EQ(asked().forward, 0.f) << label << "released";
    }
}

// Stick values outside the dead zone pass through without rescaling: 0.8 of travel reads as 0.8.
// Both vertical axes count down as positive, so their sign flips on the way to forward and lift.
TEST_F(ChinockControllerTest, GamepadSticksFlyTurnAndClimbKeysWin) {
    auto& in = engine.service<engine::Input>();
    controls.setActive(true);
    in.queueGamepadConnected(true);
    in.queueGamepadAxis(1, -0.8f);  // left stick pushed up: forward
    in.queueGamepadAxis(0, 0.5f);   // and right: turn right
    in.queueGamepadAxis(3, 1.f);    // right stick pulled down: descend
    in.queueGamepadAxis(2, 0.1f);   // inside the dead zone
    frames(1);
    FlightInput got = asked();
    EXPECT_FLOAT_EQ(got.forward, 0.8f);
    EXPECT_FLOAT_EQ(got.turn, 0.5f);
    EXPECT_FLOAT_EQ(got.lift, -1.f);
    EXPECT_FLOAT_EQ(got.strafe, 0.f);
    key("Space", true);  // a held key takes that axis from the stick
    frames(1);
    EXPECT_FLOAT_EQ(asked().lift, 1.f);
    // The axes are never queued back to zero. Losing the gamepad must by itself drop the forward
    // value of 0.8 that the left stick last reported.
    in.queueGamepadConnected(false);
    key("Space", false);
    frames(1);
    got = asked();
    EXPECT_EQ(got.forward, 0.f);
    EXPECT_EQ(got.lift, 0.f);
}

TEST_F(ChinockControllerTest, InputOnlyWhileActiveAndDrivePartUntouched) {
    auto& input = engine.service<vehicles::PlayerInput>();
    vehicles::DriveInput drive;
    drive.throttle = 1;
    input.setDrive(InputSource::Keys, drive);  // what the driving keys wrote
    // Pressed while the controls are hidden and never released in this test, so showing the
    // controls must pick up keys that are already down, with no new press.
    key("W", true);
    key("Up", true);
    frames(2);
    EXPECT_EQ(asked().forward, 0.f) << "hidden controls take no input";
    controls.setActive(true);
    frames(1);
    EXPECT_EQ(asked().forward, 1.f);
    EXPECT_EQ(asked().lift, 1.f);
    controls.setActive(false);  // the congratulations screen hides them with the keys still held
    // Checked before any frame runs: hiding has to clear the flight input at once, or the last
    // value would keep flying the helicopter. The frames after it check that the held keys do not
    // write it again.
    EXPECT_EQ(asked().forward, 0.f);
    frames(3);
    EXPECT_EQ(asked().forward, 0.f);
    EXPECT_EQ(asked().lift, 0.f);
    EXPECT_EQ(input.drive().throttle, 1.f) << "the flight controls own only the flight part";
}

TEST_F(ChinockControllerTest, ShowingTheControlsStartsTheHelicopter) {
    engine::GameObject& heli = spawn("templates/vehicles/chinock.json");
    auto* ctl = heli.getComponent<helicopter::HelicopterController>();
    ASSERT_NE(ctl, nullptr);
    // Two frames with the controls hidden show that spawning alone does not start the engine. The
    // check after setActive runs without a frame, so the start must happen inside that call.
    frames(2);
    EXPECT_FALSE(ctl->engineRunning);
    controls.setActive(true);
    EXPECT_TRUE(ctl->engineRunning);
}

TEST_F(ChinockControllerTest, OnScreenSticksWriteTheScreenSlot) {
    auto& ctl = *controls.getComponent<helicopter::FlightControls>();
    auto stickOn = [&](const char* name) -> helicopter::FlightStick& {
        engine::GameObject& o = engine.createObject(name, &controls);
        o.addComponent<engine::PointerArea>();
        return o.addComponent<helicopter::FlightStick>();
    };
    helicopter::FlightStick& left = stickOn("LeftStick");
    helicopter::FlightStick& right = stickOn("RightStick");
    ctl.leftStick = engine::Ref<helicopter::FlightStick>(&left);
    ctl.rightStick = engine::Ref<helicopter::FlightStick>(&right);
    engine.service<engine::Input>().queueScreenSize(1920, 1080);
    controls.setActive(true);
    frames(1);
    auto* leftArea = left.gameObject().getComponent<engine::PointerArea>();
    auto* rightArea = right.gameObject().getComponent<engine::PointerArea>();
    engine::PointerData d;
    d.pressPosition = {300, 800};
    // Screen y grows downwards, so 55 less is up. Full travel is 110 pixels at this screen size,
    // which makes this 55 / 110 = 0.5.
    d.position = {300, 800 - 55};  // half way up: fly forward at half
    leftArea->pointerDown(d);
    d.pressPosition = {1600, 800};
    // The offset (400, 400) is about 566 pixels long, far past the 110 of full travel. It is cut
    // to length 1 along its own direction, leaving 0.7071 on each axis; clamping each axis by
    // itself would give 1 and 1.
    d.position = {1600 + 400, 800 + 400};  // far down and right: full descent, clamped to the circle
    rightArea->pointerDrag(d);
    frames(1);
    const FlightInput screen = asked();
    EXPECT_NEAR(screen.forward, 0.5f, 1e-4);
    EXPECT_NEAR(screen.lift, -0.7071f, 1e-3);
    EXPECT_NEAR(screen.strafe, 0.7071f, 1e-3);
    // Only the left stick is let go. The right one stays deflected, so the last check has a lift
    // value that hiding must clear.
    leftArea->pointerUp(d);
    frames(1);
    EXPECT_EQ(asked().forward, 0.f) << "a released stick springs back";
    controls.setActive(false);
    EXPECT_EQ(asked().lift, 0.f) << "hidden sticks ask nothing";
}

}  // namespace
}  // namespace vehicletest

namespace vehicletest {
namespace {

// The real play screen: its ChinockController's sticks flown by two fingers through the UI.
TEST_F(VehicleTest, PlayScreenSticksFlyByTouchWhileTheControlsAreShown) {
    std::string error;
    auto t = engine.content().loadTemplate("templates/screens/game_play.json", error);
    ASSERT_TRUE(t) << error;
    engine::GameObject& screen = engine.instantiate(*t);
    screen.addComponent<engine::InputModule>();  // the UI root's, in the game
    auto& input = engine.service<engine::Input>();
    input.queueScreenSize(1920, 1080);
    frames(2);
    engine::GameObject* controls = screen.findChild("ChinockController");
    ASSERT_NE(controls, nullptr);
    auto flight = [&] { return engine.service<vehicles::PlayerInput>().flight(); };
    // Sticks: bottom left and bottom right, 280 reference pixels up (y down on the screen).
    const engine::Vec2 left(260, 1080 - 280), right(1920 - 260, 1080 - 280);
    input.queueTouch(0, engine::PointerAction::Down, right);
    frames(1);
    input.queueTouch(0, engine::PointerAction::Move, right + engine::Vec2(0, -110));
    frames(2);
    EXPECT_EQ(flight().lift, 0.f) << "hidden controls take no touch";
    input.queueTouch(0, engine::PointerAction::Up, right);
    controls->setActive(true);
    frames(2);
    input.queueTouch(0, engine::PointerAction::Down, right);
    input.queueTouch(1, engine::PointerAction::Down, left);
    // The press gets its own frame because travel is measured from where the finger went down; the
    // moves below then count as drags from the stick's centre.
    frames(1);
    input.queueTouch(0, engine::PointerAction::Move, right + engine::Vec2(0, -110));
    // Finger 1 moves (55, -55), about 78 pixels and inside the 110 circle, so nothing is clamped
    // and both axes read 0.5.
    input.queueTouch(1, engine::PointerAction::Move, left + engine::Vec2(55, -55));
    frames(2);
    EXPECT_NEAR(flight().lift, 1.f, 1e-4) << "right stick pushed up: climb";
    EXPECT_NEAR(flight().forward, 0.5f, 1e-4);
    EXPECT_NEAR(flight().turn, 0.5f, 1e-4);
    engine::GameObject* knob = screen.findChild("ChinockController/RightStick/Knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_GT(knob->getComponent<engine::RectTransform>()->anchoredPosition.y, 100.f) << "the knob follows";
    input.queueTouch(0, engine::PointerAction::Up, right);
    input.queueTouch(1, engine::PointerAction::Up, left);
    frames(2);
    EXPECT_EQ(flight().lift, 0.f);
    EXPECT_EQ(flight().forward, 0.f);
}

}  // namespace
}  // namespace vehicletest
