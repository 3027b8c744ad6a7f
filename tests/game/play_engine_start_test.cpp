// The play screens' start-engine path and controller mode: which engine the start button starts
// by mode and level, what the car engine releases and stores, the helicopter start of Chinook
// level 8, the controller-mode shortcut, the stored "controls" read at every play-screen start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/mission_handler.h"
#include "game/screens/settings.h"
#include "game/services/analytics.h"
#include "packages/motorcycle/bike_controller.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/mobile_controller.h"
#include "packages/vehicles/police_siren.h"
#include "tests/game/core_fixture.h"

namespace gametest {
namespace {

using game::Manager;
using vehicles::MobileControllerMode;

class PlayEngineStart : public CoreFixture {
  protected:
    void SetUp() override { boot(); }
    // The level number is stored under a different key in mode 1. Each call builds the stage and
    // the play screen again, so the returned reference is to be used only until the next call.
    game::GamePlayManager& startCar(int mode, int level) {
        prefs().setInt("Mode", mode);
        prefs().setInt(mode == 1 ? "Level_Numb" : "Level_Number", level);
        Manager::PreLoadAssets();
        Manager::StartGamePlayScreen();
        frame();
        return *Manager::GamePlayManager().get();
    }
    // An unset or dead reference counts as not active, so a test can ask about an object that a
    // level does not have.
    bool active(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    std::vector<std::string> analytics() {
        std::vector<std::string> out;
        // Keeps only the entries of kind "progression" and drops the rest, so tests compare just
        // the status and name of those.
        for (const auto& e : eng.service<game::Analytics>().events())
            if (e.kind == "progression") out.push_back(e.status + " " + e.name);
        return out;
    }
    bool sent(const std::string& what) {
        for (const auto& a : analytics())
            if (a == what) return true;
        return false;
    }
    // The mode is held by an engine service, not by a play screen, so it outlives the screen and
    // carries over to the next one.
    vehicles::MobileControllerMode mode() { return eng.service<vehicles::MobileController>().mode(); }
};

TEST_F(PlayEngineStart, CarEngineShowsTheControlsStartsTheCarAndReleasesItsBody) {
    game::GamePlayManager& play = startCar(0, 0);
    engine::GameObject* car = Manager::stageInstance().get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(play.playerVehicle.get(), car);
    // Added after the play screen has had its first frame, so startEngine must look the body up
    // when the button is pressed.
    auto& body = car->addComponent<engine::Rigidbody>();
    // Starts fully frozen, so that constraints of 0 after the press can only come from
    // startEngine.
    body.setConstraints(engine::Rigidbody::FreezeAll);
    auto* controller = car->getComponent<vehicles::CarController>();
    EXPECT_FALSE(active(play.Controller));  // hidden until the engine starts
    // Reset so that the 1 read afterwards comes from this press and not from an earlier value.
    prefs().setInt("Car", 0);

    play.startEngine();
    EXPECT_TRUE(active(play.Controller));
    EXPECT_TRUE(controller->engineRunning);
    EXPECT_EQ(body.constraints(), 0);
    EXPECT_EQ(prefs().getInt("Car", 0), 1);
    EXPECT_TRUE(sent("start StartEngine"));

    play.startEngine();  // a second press stops the running engine again
    EXPECT_FALSE(controller->engineRunning);
}

TEST_F(PlayEngineStart, ChinookModeStartsTheCarOnEvenLevelsAndTheHelicopterOnOdd) {
    struct Case {
        int level;
        bool car, heli;
    };
    // The even levels 0 and 4 start the car, and the odd levels 1 and 9 the helicopter. Level 10
    // starts neither, although it is even, so both controls stay hidden and "Chinook" stays 0.
    const Case cases[] = {
        {0, true, false}, {4, true, false}, {1, false, true}, {9, false, true}, {10, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game::GamePlayManager& play = startCar(1, c.level);
        // Hidden beforehand, so that a helicopter control found active after the press was
        // switched on by startEngine.
        if (auto* heli = play.ChinockController.get()) heli->setActive(false);
        prefs().setInt("Chinook", 0);
        play.startEngine();
        EXPECT_EQ(active(play.Controller), c.car);
        EXPECT_EQ(active(play.ChinockController), c.heli);
        EXPECT_EQ(prefs().getInt("Chinook", 0), c.heli ? 1 : 0);
        EXPECT_TRUE(sent("start StartEngine"));  // even when nothing started
    }
}

TEST_F(PlayEngineStart, ChinookLevel8StartsTheHelicopterByItselfOnlyOnceItsSecondPartFlies) {
    prefs().setInt("Mode", 1);
    prefs().setInt("Level_Numb", 8);
    Manager::PreLoadAssets();
    game::MissionHandler* mission = Manager::Mission().get();
    ASSERT_NE(mission, nullptr);
    // A new play screen with its start button, started.
    const auto screenWithButton = [&]() -> engine::GameObject& {
        // The button is attached after the screen is made but before the first frame, because the
        // screen looks at it in that frame. Attached later, it would not be there when the screen
        // decides whether to start the helicopter.
        Manager::StartGamePlayScreen();
        game::GamePlayManager* play = Manager::GamePlayManager().get();
        engine::GameObject& button = eng.createObject("StartEngine", &play->gameObject());
        play->StartEngineBtn = engine::Ref<engine::GameObject>(&button);
        if (auto* heli = play->ChinockController.get()) heli->setActive(false);
        frame();
        return button;
    };
    engine::GameObject& first = screenWithButton();
    EXPECT_TRUE(first.activeSelf());  // the level opens with a car
    EXPECT_EQ(prefs().getInt("Chinook", 0), 0);

    mission->ChinockController = true;  // what the Chinook exchange sets on level 8
    // The assets are not loaded again, so the new screen meets the same mission object with the
    // flag still set. Loading them would build the level anew.
    engine::GameObject& second = screenWithButton();
    // No test code presses start here. The screen itself hides the button, shows the helicopter
    // controls and stores "Chinook" as 1 during its first frame.
    EXPECT_FALSE(second.activeSelf());
    EXPECT_TRUE(active(Manager::GamePlayManager()->ChinockController));
    EXPECT_EQ(prefs().getInt("Chinook", 0), 1);
}

TEST_F(PlayEngineStart, ShortcutFlipsButtonsAndWheelAndLeavesTiltAlone) {
    // The sprites carry only a name, which is all that the checks on the icon compare.
    auto steering = std::make_shared<engine::Sprite>();
    steering->name = "Steering";
    auto arrow = std::make_shared<engine::Sprite>();
    arrow->name = "Arrow";
    struct Case {
        int stored;
        int storedAfter;
        MobileControllerMode modeAfter;
        const char* icon;  // after the press
    };
    // A press takes 0 to 2 and 2 back to 0, so buttons and wheel swap. Tilt, stored as 1, stays 1,
    // and its icon keeps the sprite it had before.
    const Case cases[] = {{0, 2, MobileControllerMode::SteeringWheel, "Arrow"},
                          {2, 0, MobileControllerMode::TouchScreen, "Steering"},
                          {1, 1, MobileControllerMode::Gyro, "Template"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().setInt("controls", c.stored);
        prefs().setInt("Mode", 0);
        prefs().setInt("Level_Number", 0);
        Manager::PreLoadAssets();
        Manager::StartGamePlayScreen();
        game::GamePlayManager* play = Manager::GamePlayManager().get();
        ASSERT_NE(play, nullptr);
        engine::GameObject& shortcut = eng.createObject("ControllerShortcut", &play->gameObject());
        auto& icon = shortcut.addComponent<engine::Image>();
        auto template_ = std::make_shared<engine::Sprite>();
        template_->name = "Template";
        // A third sprite shows whether the icon was touched: it remains only if neither the start
        // nor the press set another.
        icon.sprite = engine::Asset<engine::Sprite>(template_, "template");
        // The button, the icon and the sprites have to be assigned before frame(), in which the
        // screen sets the first icon and connects the button.
        play->Controller_btn = engine::Ref<engine::Button>(&shortcut.addComponent<engine::Button>());
        play->Shortcut_ControllerBg = engine::Ref<engine::Image>(&icon);
        play->Steering = engine::Asset<engine::Sprite>(steering, "steering");
        play->Arrow = engine::Asset<engine::Sprite>(arrow, "arrow");
        frame();
        // At start the icon shows the other mode the shortcut leads to.
        const char* atStart = c.stored == 0 ? "Steering" : c.stored == 2 ? "Arrow" : "Template";
        EXPECT_EQ(icon.spriteName(), atStart);

        // Pressed through the button instead of calling the screen, so the connection made at
        // start is tested along with the switch.
        play->Controller_btn->click();
        EXPECT_EQ(prefs().getInt("controls", -1), c.storedAfter);
        EXPECT_EQ(mode(), c.modeAfter);
        EXPECT_EQ(icon.spriteName(), c.icon);
    }
}

TEST_F(PlayEngineStart, SirenToggleSwitchesTheSirenItsLightsAndItsSound) {
    prefs().setInt("Mode", 0);
    prefs().setInt("Level_Number", 0);
    Manager::PreLoadAssets();
    engine::GameObject* car = Manager::stageInstance().get();
    ASSERT_NE(car, nullptr);
    // The siren goes on the stage's car before the play screen starts, so that the screen finds it
    // there and takes it as its SirenController.
    auto& siren = car->addComponent<vehicles::PoliceSiren>();
    auto& wail = eng.createObject("Siren", car).addComponent<engine::AudioSource>();
    wail.setClip(engine::Asset<engine::AudioClip>(std::make_shared<engine::AudioClip>(), "siren"));
    // A looping source goes on playing until it is stopped, so isPlaying follows the toggle and
    // not the length of the clip.
    wail.setLoop(true);
    siren.sirenSound = engine::Ref<engine::AudioSource>(&wail);
    Manager::StartGamePlayScreen();
    game::GamePlayManager* play = Manager::GamePlayManager().get();
    ASSERT_NE(play, nullptr);
    engine::GameObject& toggle = eng.createObject("SirenToggle", &play->gameObject());
    play->_Siren = engine::Ref<engine::Button>(&toggle.addComponent<engine::Button>());
    engine::GameObject& lights = eng.createObject("SirenLights", &play->gameObject());
    // Switched off first, so that the first click has to turn the lights on.
    lights.setActive(false);
    play->Siren_Lights = engine::Ref<engine::GameObject>(&lights);
    frame();
    EXPECT_EQ(play->SirenController.get(), &siren);
    struct Step {
        int mode;
        bool lit, sounding;
    };
    // On, off and on again: the third step shows that switching off leaves the siren able to start
    // again.
    for (const Step& s : {Step{1, true, true}, Step{0, false, false}, Step{1, true, true}}) {
        play->_Siren->click();
        EXPECT_EQ(siren.sirenMode, s.mode);
        EXPECT_EQ(lights.activeSelf(), s.lit);
        EXPECT_EQ(wail.isPlaying(), s.sounding);
        EXPECT_EQ(play->on, s.mode == 1);
    }
}

TEST_F(PlayEngineStart, EveryPlayScreenStartTakesTheStoredControllerMode) {
    // The garage writes "controls" without telling the package; an unknown value keeps the mode.
    struct Case {
        int stored;
        MobileControllerMode expected;
    };
    // The order matters, because the mode carries over from case to case. The unknown value 7
    // comes after 1, so keeping the mode means Gyro. Each of the other cases expects a mode
    // different from the one before it, so a screen that ignored the stored value would fail.
    const Case cases[] = {{2, MobileControllerMode::SteeringWheel},
                          {1, MobileControllerMode::Gyro},
                          {7, MobileControllerMode::Gyro},
                          {0, MobileControllerMode::TouchScreen}};
    // The bike round begins with the touch mode left by the last car case, so its first case, the
    // wheel, again needs a real change.
    for (bool bike : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.stored) + (bike ? " bike" : " car"));
            prefs().setInt("Mode", 0);
            prefs().setInt("Level_Number", bike ? 5 : 0);
            prefs().setInt("controls", c.stored);
            Manager::PreLoadAssets();
            if (bike)
                Manager::StartBikeController();
            else
                Manager::StartGamePlayScreen();
            frame();
            EXPECT_EQ(mode(), c.expected);
        }
    }
}

TEST_F(PlayEngineStart, BikeEngineShowsTheControlsAndStartsTheMission) {
    struct Case {
        int mode, level;
        bool controls, heli;
    };
    // In mode 0, level 5 starts the bike with its controls and mission. In mode 1, level 3 starts
    // the helicopter and level 4 starts nothing.
    const Case cases[] = {{0, 5, true, false}, {1, 3, false, true}, {1, 4, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.level));
        // Every case first builds the same bike level, and only the values read at the press
        // differ. The stage therefore has a bike even in the cases where the helicopter or nothing
        // starts.
        prefs().setInt("Mode", 0);
        prefs().setInt("Level_Number", 5);
        Manager::PreLoadAssets();
        Manager::StartBikeController();
        frame();
        game::BikeGameManager* bike = Manager::BikeGameManager().get();
        ASSERT_NE(bike, nullptr);
        EXPECT_FALSE(active(bike->Controller));
        EXPECT_EQ(bike->playerBikeVehicle.get(), Manager::stageInstance().get());
        // The index is 0 before the press and 5 after it in all three cases, so the change does
        // not depend on whether something started.
        EXPECT_EQ(bike->index(), 0);
        game::MissionHandler* mission = Manager::Mission().get();
        ASSERT_NE(mission, nullptr);
        // Disabled by hand, so that a mission found enabled after the press was enabled by
        // startEngine.
        mission->setEnabled(false);
        // Added once the screen is already running, so the press has to find the rider on the
        // stage by itself.
        auto* rider = &Manager::stageInstance()->addComponent<motorcycle::BikeController>();
        rider->engineIdleClip =
            engine::Asset<engine::AudioClip>(std::make_shared<engine::AudioClip>(), "idle");
        // The level is built; the mode and index the button reads are what it finds now.
        prefs().setInt("Mode", c.mode);
        // Index() gives access to the stored value itself, so this assignment changes the level
        // that startEngine reads without loading another one.
        Manager::Index() = c.level;
        bike->startEngine();
        EXPECT_EQ(active(bike->Controller), c.controls);
        EXPECT_EQ(mission->enabled(), c.controls);
        // The bike's own engine: its sounds made and its start-engine flag set.
        EXPECT_EQ(rider->startEngine, c.controls);
        EXPECT_EQ(rider->sound().created(), c.controls);
        EXPECT_EQ(active(bike->ChinockController), c.heli);
        EXPECT_EQ(bike->index(), 5);
        EXPECT_TRUE(sent("start StartBike"));
    }
}

TEST_F(PlayEngineStart, SettingsSetTheModeAtOnceAndStoreIt) {
    prefs().setInt("controls", 0);
    // The settings component stands on an object of its own with no play screen and no frame run,
    // so both the mode and the stored value must change within the call.
    auto* settings = &eng.createObject("Settings").addComponent<game::Settings>();
    settings->SetMobileController(2);
    EXPECT_EQ(mode(), MobileControllerMode::SteeringWheel);
    EXPECT_EQ(prefs().getInt("controls", -1), 2);
    // The earlier call left the mode at the wheel and the stored value at 2. Both must still be
    // there, so a refused value is neither applied nor stored.
    settings->SetMobileController(3);  // not a mode: nothing changes
    EXPECT_EQ(mode(), MobileControllerMode::SteeringWheel);
    EXPECT_EQ(prefs().getInt("controls", -1), 2);
}

}  // namespace
}  // namespace gametest
