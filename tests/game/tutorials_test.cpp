// The two walk-throughs. The menu one on a small screen built here (three buttons in a row,
// the fader among them, a hand): once-only rules, the step order and drawing order, what a tap
// beside the highlighted button does. The in-level one on the real driving controls of every
// controller mode: each control in turn in front of the fader, driving nothing while it is the
// one to tap, and shown once ever.
#include "game/screens/tutorials.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/screens/tutorials_gp.h"
#include "packages/vehicles/key_drive_input.h"
#include "packages/vehicles/mobile_controller.h"
#include "packages/vehicles/player_input.h"
#include "packages/vehicles/touch_input.h"

namespace {

using engine::PointerAction;
using engine::Vec2;

// Stored values before boot; unset keys stay unwritten.
struct Stored {
    std::optional<int> tutorial, tutorials, controls;
    void apply(engine::PrefStore& p) const {
        if (tutorial) p.setInt("Tutorial", *tutorial);
        if (tutorials) p.setInt("Tutorials", *tutorials);
        if (controls) p.setInt("controls", *controls);
    }
};

// What a tap at a screen point reaches: the object of the control it presses, else the object
// hit, else "nothing".
std::string reached(engine::Engine& eng, Vec2 p) {
    auto& ui = eng.service<engine::UiSystem>();
    ui.updateLayout();
    const engine::UiSystem::Hit hit = ui.raycast(p);
    if (!hit) return "nothing";
    const engine::Component* c = engine::UiSystem::pressHandlerOf(hit.object);
    return c ? c->gameObject().name() : hit.object->name();
}

Vec2 centreOf(engine::Engine& eng, engine::GameObject& o) {
    auto& ui = eng.service<engine::UiSystem>();
    ui.updateLayout();
    return ui.toScreen(o.getComponent<engine::RectTransform>()->worldRect()).center();
}

void frame(engine::Engine& eng, int n = 1) {
    for (int i = 0; i < n; ++i) eng.step(1.0 / 60);
}

void tap(engine::Engine& eng, Vec2 p) {
    eng.service<engine::Input>().queuePointer(PointerAction::Down, p);
    frame(eng);
    eng.service<engine::Input>().queuePointer(PointerAction::Up, p);
    frame(eng);
}

// A finger, which (unlike the mouse) never stands in for the tilt of the gyro mode.
void hold(engine::Engine& eng, Vec2 p) {
    eng.service<engine::Input>().queueTouch(0, PointerAction::Down, p);
}
void lift(engine::Engine& eng, Vec2 p) {
    eng.service<engine::Input>().queueTouch(0, PointerAction::Up, p);
}

engine::GameObject& surface(engine::Engine& eng) {
    engine::GameObject& root = eng.createObject("Screen");
    root.addComponent<engine::RectTransform>();
    root.addComponent<engine::Canvas>();
    root.addComponent<engine::GraphicRaycaster>();
    root.addComponent<engine::EventSystem>();
    root.addComponent<engine::InputModule>();
    return root;
}

// ------------------------------------------------------------------ the menu walk-through

// A row of three buttons A, B, C (pressed in that order) laid out as the generator lays out
// a walk-through: its object, every button but the first, the fader, the first button; then
// the hand.
class MenuWalkThrough {
  public:
    explicit MenuWalkThrough(const Stored& stored, bool firstShown = true) : eng({CP_CONTENT_DIR, ""}) {
        app::registerEverything(eng);
        stored.apply(eng.prefs());
        engine::GameObject& root = surface(eng);
        row = &eng.createObject("Row", &root);
        row->addComponent<engine::RectTransform>().stretch();
        walkObject = &eng.createObject("Tutorial", row);
        walk = &walkObject->addComponent<game::Tutorials>();
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& b = eng.createObject(names[i]);
            auto& rt = b.addComponent<engine::RectTransform>();
            rt.sizeDelta = Vec2(200, 100);
            rt.anchoredPosition = Vec2(-400.f + 400.f * static_cast<float>(i), 0);
            b.addComponent<engine::Image>();
            auto& button = b.addComponent<engine::Button>();
            button.clicked.add([this, i] { ++clicks[i]; });
            buttons.push_back(&b);
            walk->btns.emplace_back(&button);
        }
        for (int i : {1, 2}) buttons[i]->setParent(row, false);
        fader = &eng.createObject("Fader", row);
        fader->addComponent<engine::RectTransform>().stretch();
        fader->addComponent<engine::Image>();
        engine::GameObject& text = eng.createObject("Text", fader);
        text.addComponent<engine::RectTransform>();
        auto& label = text.addComponent<engine::Text>();
        label.raycastTarget = false;
        walk->Text = engine::Ref<engine::Text>(&label);
        fader->setActive(false);
        buttons[0]->setParent(row, false);
        hand = &eng.createObject("Hand", row);
        hand->addComponent<engine::RectTransform>();
        hand->setActive(false);
        walk->Fader = engine::Ref<engine::GameObject>(fader);
        walk->Hand = engine::Ref<engine::GameObject>(hand);
        walk->ButtonText = {"tap A", "tap B", "tap C"};
        if (!firstShown) buttons[0]->setActive(false);
        frame(eng);
    }
    std::string at(int i) { return reached(eng, centreOf(eng, *buttons[i])); }
    void tapButton(int i) { tap(eng, centreOf(eng, *buttons[i])); }
    std::string text() { return walk->Text.get()->text; }

    engine::Engine eng;
    engine::GameObject* row = nullptr;
    engine::GameObject* walkObject = nullptr;
    game::Tutorials* walk = nullptr;
    std::vector<engine::GameObject*> buttons;
    engine::GameObject* fader = nullptr;
    engine::GameObject* hand = nullptr;
    int clicks[3] = {0, 0, 0};
};

TEST(MenuWalkThrough, ShowsUntilTheFirstVehicleChoiceAndNeverInTheWheelMode) {
    struct Case {
        const char* what;
        Stored stored;
        bool shown;      // fader and hand up, the instruction of step 0
        bool dismissed;  // the walk-through's object switched off
    };
    const Case cases[] = {
        {"fresh store", {}, true, false},
        {"Tutorial 0", {0, {}, {}}, true, false},
        {"first choice made", {1, {}, {}}, false, true},
        {"steering-wheel mode", {0, {}, 2}, false, true},
        {"both", {1, {}, 2}, false, true},
        {"buttons mode", {0, {}, 0}, true, false},
        {"in-level key is its own", {{}, 1, {}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWalkThrough m(c.stored);
        frame(m.eng, 150);  // past the 2 s after which a walk-through not dismissed shows its hand
        EXPECT_EQ(m.fader->activeSelf(), c.shown);
        EXPECT_EQ(m.hand->activeSelf(), c.shown);
        EXPECT_EQ(m.walkObject->activeSelf(), !c.dismissed);
        EXPECT_EQ(m.at(0), "A");
        EXPECT_EQ(m.at(1), c.shown ? "Fader" : "B");
        if (c.shown) {
            EXPECT_EQ(m.text(), "tap A");
        }
        // The menu walk-through never writes its key: the garage does.
        EXPECT_EQ(m.eng.prefs().getInt("Tutorial", -1), c.stored.tutorial.value_or(-1));
    }
}

TEST(MenuWalkThrough, StartsOnTheFirstFrameItsFirstButtonShows) {
    MenuWalkThrough m({}, false);
    frame(m.eng, 30);
    EXPECT_FALSE(m.fader->activeSelf());
    EXPECT_FALSE(m.walk->activated);
    m.buttons[0]->setActive(true);
    frame(m.eng);
    EXPECT_TRUE(m.fader->activeSelf());
    EXPECT_TRUE(m.hand->activeSelf());
}

TEST(MenuWalkThrough, EachTapBringsTheNextButtonInFrontOfTheFader) {
    MenuWalkThrough m({});
    // Step by step: which button a tap at each one's place reaches, and the instruction.
    struct Step {
        const char* a;
        const char* b;
        const char* c;
        const char* text;
    };
    const Step steps[] = {
        {"A", "Fader", "Fader", "tap A"}, {"Fader", "B", "Fader", "tap B"}, {"Fader", "Fader", "C", "tap C"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.walk->count, i);
        EXPECT_EQ(m.at(0), steps[i].a);
        EXPECT_EQ(m.at(1), steps[i].b);
        EXPECT_EQ(m.at(2), steps[i].c);
        EXPECT_EQ(m.text(), steps[i].text);
        m.tapButton(i);
        EXPECT_EQ(m.clicks[i], 1) << "the button's own action runs too";
    }
    EXPECT_FALSE(m.fader->activeSelf());
    EXPECT_FALSE(m.hand->activeSelf());
    EXPECT_TRUE(m.walkObject->activeSelf());
    EXPECT_EQ(m.text(), "tap C");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.at(i), m.buttons[i]->name());
    // The listeners stay: a later tap on a button of the walk-through repeats the last step.
    m.tapButton(0);
    EXPECT_EQ(m.walk->count, 4);
    EXPECT_FALSE(m.fader->activeSelf());
    EXPECT_FALSE(m.hand->activeSelf());
}

TEST(MenuWalkThrough, ATapBesideTheHighlightedButtonDoesNothing) {
    MenuWalkThrough m({});
    const Vec2 corner(5, 5);
    for (Vec2 p : {centreOf(m.eng, *m.buttons[1]), centreOf(m.eng, *m.buttons[2]), corner}) {
        tap(m.eng, p);
        EXPECT_EQ(reached(m.eng, p), "Fader");
    }
    EXPECT_EQ(m.walk->count, 0);
    EXPECT_EQ(m.clicks[1] + m.clicks[2], 0);
    EXPECT_TRUE(m.fader->activeSelf());
}

TEST(MenuWalkThrough, WithoutButtonsOrTextsItStaysAwayWithAnError) {
    for (bool noButtons : {true, false}) {
        SCOPED_TRACE(noButtons);
        MenuWalkThrough m({});
        // A copy of the walk-through with a list emptied, started on its own.
        engine::GameObject& other = m.eng.createObject("Other", m.row);
        auto& walk = other.addComponent<game::Tutorials>();
        walk.btns = noButtons ? std::vector<engine::Ref<engine::Button>>{} : m.walk->btns;
        walk.ButtonText = noButtons ? m.walk->ButtonText : std::vector<std::string>{};
        m.walkObject->setActive(false);
        m.fader->setActive(false);
        frame(m.eng, 3);
        EXPECT_TRUE(m.eng.log().contains(noButtons ? "Tutorials has no buttons" : "Tutorials has no texts",
                                         engine::LogLevel::Error));
        EXPECT_FALSE(walk.activated);
    }
}

// ------------------------------------------------------------------ the in-level walk-through

// The driving controls canvas the play screens carry, in a controller mode.
class ControlsScreen {
  public:
    explicit ControlsScreen(const Stored& stored, int mode) : eng({CP_CONTENT_DIR, ""}) {
        app::registerEverything(eng);
        stored.apply(eng.prefs());
        root = &surface(eng);
        eng.service<vehicles::MobileController>().setMode(mode);
        canvas = add();
        frame(eng);
    }
    engine::GameObject* add() {
        std::string error;
        auto t = eng.content().loadTemplate("templates/controls/driving_controls.json", error);
        EXPECT_TRUE(t) << error;
        return t ? &eng.instantiate(*t, root) : root;
    }
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* o = canvas->findChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : *canvas;
    }
    game::Tutorials_GP* walk(const std::string& group) {
        return at(group + "/Tutorial").getComponent<game::Tutorials_GP>();
    }
    vehicles::DriveInput drive() { return eng.service<vehicles::PlayerInput>().drive(); }
    int tutorials() { return eng.prefs().getInt("Tutorials", -1); }

    engine::Engine eng;
    engine::GameObject* root = nullptr;
    engine::GameObject* canvas = nullptr;
};

TEST(InLevelWalkThrough, EachControlInTurnAndNoneDrivesWhileItIsTheOneToTap) {
    struct Case {
        int mode;
        const char* group;
        std::vector<std::string> steps;  // in the order the player taps them
    };
    const Case cases[] = {
        {0, "TouchScreen", {"Left", "Right", "Accelerate", "Brake"}},
        {1, "Gyro", {"Accelerate", "Brake"}},
        {2, "SteeringWheel", {"Wheel", "Accelerate", "Brake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        ControlsScreen s({}, c.mode);
        game::Tutorials_GP* walk = s.walk(c.group);
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(s.tutorials(), 1) << "stored the moment it starts";
        engine::GameObject& fader = s.at(std::string(c.group) + "/TutorialFader");
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(c.steps[i]);
            EXPECT_TRUE(fader.activeSelf());
            EXPECT_EQ(walk->Text.get()->text, walk->ButtonText.at(i));
            for (std::size_t j = 0; j < c.steps.size(); ++j) {
                engine::GameObject& control = s.at(std::string(c.group) + "/" + c.steps[j]);
                EXPECT_EQ(reached(s.eng, centreOf(s.eng, control)), j == i ? c.steps[j] : "TutorialFader")
                    << c.steps[j];
            }
            // Held, the control to tap drives nothing.
            const Vec2 p = centreOf(s.eng, s.at(std::string(c.group) + "/" + c.steps[i]));
            hold(s.eng, p);
            frame(s.eng, 3);
            const vehicles::DriveInput d = s.drive();
            EXPECT_EQ(d.steer, 0);
            EXPECT_EQ(d.throttle, 0);
            EXPECT_EQ(d.brake, 0);
            lift(s.eng, p);
            frame(s.eng);
        }
        EXPECT_FALSE(fader.activeSelf());
        EXPECT_EQ(walk->count, static_cast<int>(c.steps.size()));
        // Over: every control takes its taps and drives again.
        for (const std::string& name : c.steps) {
            engine::GameObject& control = s.at(std::string(c.group) + "/" + name);
            EXPECT_EQ(reached(s.eng, centreOf(s.eng, control)), name);
            EXPECT_TRUE(control.getComponent<vehicles::TouchInput>()->isActiveAndEnabled()) << name;
        }
        const Vec2 gas = centreOf(s.eng, s.at(std::string(c.group) + "/Accelerate"));
        hold(s.eng, gas);
        frame(s.eng);
        EXPECT_EQ(s.drive().throttle, 1);
    }
}

TEST(InLevelWalkThrough, ShownOnceEver) {
    struct Case {
        const char* what;
        Stored stored;
        bool shown;
        bool dismissed;
        int storedAfter;
    };
    const Case cases[] = {
        {"fresh store", {}, true, false, 1},
        {"not shown yet", {{}, 0, {}}, true, false, 1},
        {"shown before", {{}, 1, {}}, false, true, 1},
        {"a value it never writes", {{}, 4, {}}, false, false, 4},
        {"the menu key is its own", {1, {}, 2}, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControlsScreen s(c.stored, 2);
        frame(s.eng, 2);
        EXPECT_EQ(s.at("SteeringWheel/TutorialFader").activeSelf(), c.shown);
        EXPECT_EQ(s.at("SteeringWheel/Tutorial").activeSelf(), !c.dismissed);
        EXPECT_EQ(s.tutorials(), c.storedAfter);
    }
}

TEST(InLevelWalkThrough, LeftBeforeItsLastStepItIsNotShownAgain) {
    ControlsScreen s({}, 0);
    tap(s.eng, centreOf(s.eng, s.at("TouchScreen/Left")));
    EXPECT_EQ(s.walk("TouchScreen")->count, 1);
    s.eng.destroy(*s.canvas);
    frame(s.eng);
    // The next level's controls, in the same run and after a restart of the game.
    s.canvas = s.add();
    frame(s.eng, 2);
    EXPECT_FALSE(s.at("TouchScreen/TutorialFader").activeSelf());
    EXPECT_FALSE(s.at("TouchScreen/Tutorial").activeSelf());
    EXPECT_EQ(reached(s.eng, centreOf(s.eng, s.at("TouchScreen/Right"))), "Right");
    // A group shown later (another controller mode) sees the stored key too.
    s.eng.service<vehicles::MobileController>().setMode(2);
    frame(s.eng, 2);
    EXPECT_FALSE(s.at("SteeringWheel/TutorialFader").activeSelf());
    EXPECT_FALSE(s.at("SteeringWheel/Tutorial").activeSelf());
}

// A player on the keys or the pad: each step passes when they drive as it teaches, and only
// that step (throttle does not pass LEFT); a paused game's arrow keys pass nothing.
TEST(InLevelWalkThrough, KeysAndPadPassTheStepTheyDrive) {
    struct Input {
        const char* key;  // a key held for a frame, or none
        int axis;         // else a pad axis moved for a frame
        float value;
        int countAfter;
    };
    struct Case {
        int mode;
        const char* group;
        std::vector<Input> inputs;
    };
    const Case cases[] = {
        {0,
         "TouchScreen",
         {{"W", 0, 0, 0},
          {"D", 0, 0, 0},
          {"A", 0, 0, 1},
          {"Right", 0, 0, 2},
          {"S", 0, 0, 2},
          {"Up", 0, 0, 3},
          {"Down", 0, 0, 4}}},
        {0,
         "TouchScreen",
         {{nullptr, engine::PadLX, 0.2f, 0},
          {nullptr, engine::PadLX, -0.9f, 1},
          {nullptr, engine::PadLX, 0.9f, 2},
          {nullptr, engine::PadRT, 1, 3},
          {nullptr, engine::PadLT, 1, 4}}},
        {1, "Gyro", {{"A", 0, 0, 0}, {nullptr, engine::PadRT, 1, 1}, {"S", 0, 0, 2}}},
        {2,
         "SteeringWheel",
         {{"W", 0, 0, 0}, {"Left", 0, 0, 1}, {"W", 0, 0, 2}, {nullptr, engine::PadLT, 0.8f, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        ControlsScreen s({}, c.mode);
        s.eng.service<vehicles::KeyDriveInput>();
        auto& in = s.eng.service<engine::Input>();
        in.queueGamepadConnected(true);
        frame(s.eng);
        game::Tutorials_GP* walk = s.walk(c.group);
        ASSERT_NE(walk, nullptr);
        engine::GameObject& fader = s.at(std::string(c.group) + "/TutorialFader");
        ASSERT_TRUE(fader.activeSelf());
        // Paused: nothing passes.
        s.eng.setTimeScale(0);
        in.queueKey(c.mode == 0 ? "Left" : "Up", true);
        frame(s.eng, 2);
        in.queueKey(c.mode == 0 ? "Left" : "Up", false);
        frame(s.eng);
        EXPECT_EQ(walk->count, 0);
        s.eng.setTimeScale(1);
        for (const Input& i : c.inputs) {
            SCOPED_TRACE(i.key ? i.key : "pad");
            for (bool down : {true, false}) {
                if (i.key)
                    in.queueKey(i.key, down);
                else
                    in.queueGamepadAxis(i.axis, down ? i.value : 0.f);
                frame(s.eng);
            }
            EXPECT_EQ(walk->count, i.countAfter);
        }
        EXPECT_FALSE(fader.activeSelf()) << "the last step passed";
        // The pedals drive again; being a key or pad player, they now leave the screen.
        for (const std::string& name : {std::string("Accelerate"), std::string("Brake")})
            EXPECT_TRUE(
                s.at(std::string(c.group) + "/" + name).getComponent<vehicles::TouchInput>()->enabled())
                << name;
        frame(s.eng);
        EXPECT_FALSE(s.at(c.group).activeInHierarchy())
            << "the taught controls go once the walk-through ends";
    }
    // Never started (a stored value it does not write): driving brings up nothing.
    ControlsScreen s({{}, 4, {}}, 2);
    s.eng.service<vehicles::KeyDriveInput>();
    for (const char* k : {"Left", "Up", "S"}) {
        s.eng.service<engine::Input>().queueKey(k, true);
        frame(s.eng);
        s.eng.service<engine::Input>().queueKey(k, false);
        frame(s.eng);
    }
    EXPECT_FALSE(s.at("SteeringWheel/TutorialFader").activeSelf());
    EXPECT_EQ(s.walk("SteeringWheel")->count, 0);
}

}  // namespace
