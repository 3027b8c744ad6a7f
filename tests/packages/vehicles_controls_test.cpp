// The on-screen driving controls as the play screens carry them (the real controls canvas
// template): one group shown per controller mode, what held controls write into PlayerInput,
// the per-control touch-input switch, the wheel and the tilt stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "packages/vehicles/mobile_controller.h"
#include "packages/vehicles/mobile_controls.h"
#include "packages/vehicles/player_input.h"
#include "packages/vehicles/steering_wheel.h"
#include "packages/vehicles/touch_input.h"

namespace {

using engine::PointerAction;
using engine::Vec2;
using vehicles::MobileControllerMode;

class DrivingControls : public ::testing::Test {
  protected:
    DrivingControls() : eng({CP_CONTENT_DIR, ""}) {
        app::registerEverything(eng);
        engine::GameObject& root = eng.createObject("Screen");
        root.addComponent<engine::RectTransform>();
        root.addComponent<engine::Canvas>();
        root.addComponent<engine::GraphicRaycaster>();
        root.addComponent<engine::EventSystem>();
        root.addComponent<engine::InputModule>();
        // The in-level walk-through, shown once, has its own tests.
        eng.prefs().setInt("Tutorials", 1);
        std::string error;
        auto t = eng.content().loadTemplate("templates/controls/driving_controls.json", error);
        EXPECT_TRUE(t) << error;
        if (t) canvas = &eng.instantiate(*t, &root);
        frame();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) eng.step(1.0 / 60);
    }
    vehicles::MobileController& mode() { return eng.service<vehicles::MobileController>(); }
    vehicles::DriveInput drive() { return eng.service<vehicles::PlayerInput>().drive(); }
    engine::Input& input() { return eng.service<engine::Input>(); }
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* o = canvas->findChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : *canvas;
    }
    // Centre of a control on screen (pixels, y down), from the last layout.
    Vec2 centre(const std::string& path) {
        eng.service<engine::UiSystem>().updateLayout();
        auto* rt = at(path).getComponent<engine::RectTransform>();
        return eng.service<engine::UiSystem>().toScreen(rt->worldRect()).center();
    }
    void hold(const std::string& path, int finger = -1) { press(centre(path), finger); }
    void press(Vec2 p, int finger = -1) {
        if (finger < 0)
            input().queuePointer(PointerAction::Down, p);
        else
            input().queueTouch(finger, PointerAction::Down, p);
    }
    void move(Vec2 p, int finger = -1) {
        if (finger < 0)
            input().queuePointer(PointerAction::Move, p);
        else
            input().queueTouch(finger, PointerAction::Move, p);
    }
    void lift(Vec2 p, int finger = -1) {
        if (finger < 0)
            input().queuePointer(PointerAction::Up, p);
        else
            input().queueTouch(finger, PointerAction::Up, p);
    }
    // The names of the mode groups that are shown.
    std::string shownGroups() {
        std::string out;
        for (const char* g : {"TouchScreen", "Gyro", "SteeringWheel"})
            if (at(g).activeSelf()) out += out.empty() ? g : std::string(" ") + g;
        return out;
    }

    engine::Engine eng;
    engine::GameObject* canvas = nullptr;
};

TEST_F(DrivingControls, EachModeShowsItsOwnGroupAtOnce) {
    struct Case {
        int index;
        const char* shown;
        int controls;  // active objects with a touch input
    };
    const Case cases[] = {{2, "SteeringWheel", 3}, {1, "Gyro", 2},         {0, "TouchScreen", 4},
                          {7, "TouchScreen", 4},   {-1, "TouchScreen", 4}, {2, "SteeringWheel", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        mode().setMode(c.index);
        // No frame in between: the switch is visible in the frame it was asked in.
        EXPECT_EQ(shownGroups(), c.shown);
        EXPECT_EQ(eng.findObjectsOfType<vehicles::TouchInput>().size(), static_cast<std::size_t>(c.controls));
    }
}

TEST_F(DrivingControls, HeldControlsDriveAndReleaseStops) {
    struct Case {
        int mode;
        const char* control;
        float steer, throttle, brake;
    };
    const Case cases[] = {
        {0, "TouchScreen/Left", -1, 0, 0},        {0, "TouchScreen/Right", 1, 0, 0},
        {0, "TouchScreen/Accelerate", 0, 1, 0},   {0, "TouchScreen/Brake", 0, 0, 1},
        {1, "Gyro/Accelerate", 0, 1, 0},          {1, "Gyro/Brake", 0, 0, 1},
        {2, "SteeringWheel/Accelerate", 0, 1, 0}, {2, "SteeringWheel/Brake", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        mode().setMode(c.mode);
        frame();
        // A finger: the mouse would also stand in for the tilt in mode 1.
        const Vec2 p = centre(c.control);
        press(p, 0);
        frame();
        vehicles::DriveInput d = drive();
        EXPECT_FLOAT_EQ(d.steer, c.steer);
        EXPECT_FLOAT_EQ(d.throttle, c.throttle);
        EXPECT_FLOAT_EQ(d.brake, c.brake);
        frame(5);  // held on: still asking
        EXPECT_FLOAT_EQ(drive().throttle, c.throttle);
        lift(p, 0);
        frame();
        d = drive();
        EXPECT_FLOAT_EQ(d.steer, 0);
        EXPECT_FLOAT_EQ(d.throttle, 0);
        EXPECT_FLOAT_EQ(d.brake, 0);
    }
}

TEST_F(DrivingControls, TwoFingersAtOnceAndSlidingBetweenButtons) {
    hold("TouchScreen/Left", 0);
    hold("TouchScreen/Accelerate", 1);
    frame();
    EXPECT_FLOAT_EQ(drive().steer, -1);
    EXPECT_FLOAT_EQ(drive().throttle, 1);
    // The steering thumb slides over to the right button without lifting.
    move(centre("TouchScreen/Right"), 0);
    frame();
    EXPECT_FLOAT_EQ(drive().steer, 1);
    EXPECT_FLOAT_EQ(drive().throttle, 1);
    // Off every control: nothing.
    move(Vec2(960, 300), 0);
    frame();
    EXPECT_FLOAT_EQ(drive().steer, 0);
}

TEST_F(DrivingControls, TouchInputSwitchedOffStillClicksButDrivesNothing) {
    engine::GameObject& gas = at("TouchScreen/Accelerate");
    int clicks = 0;
    gas.getComponent<engine::Button>()->clicked.add([&clicks] { ++clicks; });
    gas.getComponent<vehicles::TouchInput>()->setEnabled(false);
    const Vec2 p = centre("TouchScreen/Accelerate");
    hold("TouchScreen/Accelerate");
    hold("TouchScreen/Left", 0);  // the other controls keep working
    frame();
    EXPECT_FLOAT_EQ(drive().throttle, 0);
    EXPECT_FLOAT_EQ(drive().steer, -1);
    lift(p);
    frame();
    EXPECT_EQ(clicks, 1);
    // Switched back on, a held finger drives again.
    gas.getComponent<vehicles::TouchInput>()->setEnabled(true);
    hold("TouchScreen/Accelerate", 1);
    frame();
    EXPECT_FLOAT_EQ(drive().throttle, 1);
}

TEST_F(DrivingControls, HidingTheControlsEmptiesOnlyTheDrivePartOfTheScreenSlot) {
    hold("TouchScreen/Accelerate");
    frame();
    ASSERT_FLOAT_EQ(drive().throttle, 1);
    vehicles::FlightInput f;
    f.lift = 0.5f;  // the helicopter controls' share of the same slot
    eng.service<vehicles::PlayerInput>().setFlight(vehicles::InputSource::Screen, f);
    canvas->setActive(false);
    EXPECT_FLOAT_EQ(drive().throttle, 0);
    EXPECT_FLOAT_EQ(eng.service<vehicles::PlayerInput>().flight().lift, 0.5f);
}

TEST_F(DrivingControls, PausedGameHidesEveryGroupUntilItResumes) {
    hold("TouchScreen/Accelerate", 0);
    frame();
    ASSERT_FLOAT_EQ(drive().throttle, 1);
    eng.setTimeScale(0);
    frame();
    EXPECT_EQ(shownGroups(), "");
    EXPECT_FLOAT_EQ(drive().throttle, 0);
    mode().setMode(MobileControllerMode::SteeringWheel);  // chosen on the pause screen
    EXPECT_EQ(shownGroups(), "");
    eng.setTimeScale(1);
    frame();
    EXPECT_EQ(shownGroups(), "SteeringWheel");
    // The pedals sit in the same place in every mode: the finger that rested on the gas drives on.
    EXPECT_FLOAT_EQ(drive().throttle, 1);
}

// Keys or the pad hide the on-screen controls, a touch or a pointer press brings them back; keys
// and the pad drive in every stored controller mode, shown or not.
TEST_F(DrivingControls, KeysAndThePadHideTheControlsTouchAndPointerShowThem) {
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* shown;  // the groups shown afterwards (mode 2)
    };
    auto& pad = input();
    const Step steps[] = {
        {"at the start", [] {}, "SteeringWheel"},
        {"a key", [&] { pad.queueKey("W", true); }, ""},
        {"the key let go", [&] { pad.queueKey("W", false); }, ""},
        {"a finger", [&] { press(Vec2(5, 5), 0); }, "SteeringWheel"},
        {"the finger lifted", [&] { lift(Vec2(5, 5), 0); }, "SteeringWheel"},
        {"the pad's stick",
         [&] {
             pad.queueGamepadConnected(true);
             pad.queueGamepadAxis(0, 0.9f);
         },
         ""},
        {"the stick at rest", [&] { pad.queueGamepadAxis(0, 0.f); }, ""},
        {"the mouse", [&] { press(Vec2(5, 5)); }, "SteeringWheel"},
        {"the mouse let go", [&] { lift(Vec2(5, 5)); }, "SteeringWheel"},
        {"a pad button", [&] { pad.queueGamepadButton(0, true); }, ""},
    };
    mode().setMode(2);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        frame();
        EXPECT_EQ(shownGroups(), s.shown);
    }
    pad.queueGamepadButton(0, false);
    frame();

    for (int m : {0, 1, 2}) {
        SCOPED_TRACE(m);
        mode().setMode(m);
        input().queueKey("W", true);
        input().queueKey("D", true);
        frame(15);
        EXPECT_GT(drive().throttle, 0.5f);
        EXPECT_GT(drive().steer, 0.5f);
        input().queueKey("W", false);
        input().queueKey("D", false);
        input().queueGamepadAxis(0, -1.f);
        frame(15);
        EXPECT_LT(drive().steer, -0.5f);
        input().queueGamepadAxis(0, 0.f);
        frame(15);
    }
}

TEST_F(DrivingControls, WheelTurnsWithTheDragAndSpringsBack) {
    mode().setMode(MobileControllerMode::SteeringWheel);
    frame();
    const Vec2 c = centre("SteeringWheel/Wheel");
    auto* wheel = at("SteeringWheel/Wheel").getComponent<vehicles::SteeringWheel>();
    const float r = 150;
    press(c + Vec2(0, -r));  // grab at the top
    frame();
    EXPECT_FLOAT_EQ(drive().steer, 0);
    move(c + Vec2(r, 0));  // a quarter turn clockwise
    frame();
    EXPECT_NEAR(wheel->angle(), 90, 0.01);
    EXPECT_NEAR(wheel->gameObject().transform().localEulerAngles().z, 270, 0.01);  // drawn turned
    EXPECT_NEAR(drive().steer, 90.f / 135.f, 1e-4);
    // Dragged on round and far off the wheel: still held, stopped at full lock.
    move(c + Vec2(0, r));
    frame();
    move(c + Vec2(-600, 0));
    frame();
    EXPECT_FLOAT_EQ(drive().steer, 1);
    // Turning back counts from where it stopped, past the centre to full left.
    move(c + Vec2(0, r));
    frame();
    EXPECT_NEAR(drive().steer, 45.f / 135.f, 1e-4);
    move(c + Vec2(r, 0));
    frame();
    EXPECT_NEAR(drive().steer, -45.f / 135.f, 1e-4);
    move(c + Vec2(0, -r));
    frame();
    EXPECT_FLOAT_EQ(drive().steer, -1);
    lift(c + Vec2(0, -r));
    frame();
    EXPECT_GT(drive().steer, -1);  // on its way back
    frame(15);
    EXPECT_FLOAT_EQ(drive().steer, 0);
    EXPECT_FLOAT_EQ(wheel->angle(), 0);
}

TEST_F(DrivingControls, WheelIgnoresAFingerThatWentDownElsewhere) {
    mode().setMode(MobileControllerMode::SteeringWheel);
    frame();
    const Vec2 c = centre("SteeringWheel/Wheel");
    press(Vec2(960, 300), 0);
    frame();
    move(c + Vec2(0, -150), 0);
    frame();
    move(c + Vec2(150, 0), 0);
    frame();
    EXPECT_FLOAT_EQ(drive().steer, 0);
}

TEST_F(DrivingControls, PointerAcrossTheWindowStandsInForTheTilt) {
    mode().setMode(MobileControllerMode::Gyro);
    frame();
    // The pointer starts wherever it was: no steering until it moves.
    frame();
    EXPECT_FLOAT_EQ(drive().steer, 0);
    struct Case {
        float x;
        float steer;
    };
    // 1920 wide: dead zone 6 % of the half-width, full lock at 70 %.
    const Case cases[] = {
        {960, 0}, {1000, 0}, {1920, 1}, {0, -1}, {960 - 0.38f * 960, -0.5f}, {960 + 0.7f * 960, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        move(Vec2(c.x, 200));
        frame();
        EXPECT_NEAR(drive().steer, c.steer, 1e-4);
    }
    // Over a control the pointer is pressing, not tilting: the steering stays as it was,
    // resting there or holding the gas pedal.
    move(Vec2(960 + 0.38f * 960, 200));
    frame();
    ASSERT_NEAR(drive().steer, 0.5f, 1e-4);
    move(centre("Gyro/Brake"));
    frame(3);
    EXPECT_NEAR(drive().steer, 0.5f, 1e-4);
    hold("Gyro/Accelerate");
    frame(3);
    EXPECT_NEAR(drive().steer, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(drive().throttle, 1);
}

}  // namespace
