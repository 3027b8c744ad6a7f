// How a level ends and what the play screens set up on the way: the unlock rule of the vehicle
// screen against the bike screen, the reward, the end-cutscene lookup (also past the list), the
// fail path, restarts, the route's destination per mission, the Chinook finish zone, the ring
// score, the collector panel, the gates of level 4 and the bike's speed display.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "game/gameplay/bike_speedometer.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/environment_handler.h"
#include "game/gameplay/level_complete_chinock.h"
#include "game/gameplay/mission_clock.h"
#include "game/services/analytics.h"
#include "game/services/mediation_manager.h"
#include "packages/minimap/route.h"
#include "packages/vehicles/car_controller.h"
#include "tests/game/mission_fixture.h"

namespace gametest {
namespace {

using game::Manager;
using game::MissionHandler;

// The callback is a plain function and cannot carry state of its own, so the count lives here and
// a test has to reset it before use.
int ringsArmed = 0;
void armNextRing() {
    ++ringsArmed;
}

// Holds shortcuts to the current screens and the coin count for tests that end a level and look at
// what is left.
class LevelEnd : public MissionFixture {
  protected:
    // Valid only while a play screen exists. Tests in which the screen goes away take a Ref
    // beforehand and check that instead.
    game::GamePlayManager& play() { return *game::GamePlayManager::instance().get(); }
    game::BikeGameManager& bike() { return *game::BikeGameManager::instance().get(); }
    // Loads the one cutscene template of the test content; once played it appears as
    // "EndCut(Clone)".
    game::TemplateRef cutscene() {
        std::string error;
        return game::TemplateRef(eng.content().loadTemplate("cutscene.json", error), "cutscene.json");
    }
    int coins() { return prefs().getInt("Coins", 0); }
};

// The vehicle screen raises the key of its own mode only when the level played equals it: 3
// against 3 gives 4, 3 against 5 stays 5. The bike screen adds one to the ground key whatever was
// played, even in Chinook mode.
TEST_F(LevelEnd, UnlockRuleOfTheVehicleScreenAgainstTheBikeScreen) {
    struct Case {
        const char* name;
        bool bikeScreen;
        int mode, level, unlock;
        const char* unlockKey;
        int unlockAfter;
    };
    const Case cases[] = {
        {"vehicle, replay of level 3", false, 0, 3, 5, "Level_Unlock", 5},
        {"vehicle, newest level 3", false, 0, 3, 3, "Level_Unlock", 4},
        {"vehicle, Chinook mode uses its own key", false, 1, 2, 2, "Level_Unloc", 3},
        {"bike, level 3 raises it anyway", true, 0, 3, 5, "Level_Unlock", 6},
        {"bike, Chinook mode raises the ground key", true, 1, 3, 5, "Level_Unlock", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys start at 0, so a value left by the previous case cannot pass for this one's
        // result.
        prefs().setInt("Level_Unlock", 0);
        prefs().setInt("Level_Unloc", 0);
        prefs().setInt(c.unlockKey, c.unlock);
        prefs().setInt("Coins", 100);
        prefs().setInt("Mode", c.mode);
        prefs().setInt(c.mode == 1 ? "Level_Numb" : "Level_Number", c.level);
        // Done by hand because startLevel picks the bike only for ground levels 5 and 6, while
        // these cases put it on level 3 too.
        Manager::PreLoadAssets();
        startScreen(c.bikeScreen);
        if (c.bikeScreen)
            bike().onLevelComplete();
        else
            play().onLevelComplete();
        EXPECT_EQ(prefs().getInt(c.unlockKey, -1), c.unlockAfter);
        // Every completion pays 500 coins on top of the 100 set above, whether or not a level was
        // unlocked.
        EXPECT_EQ(coins(), 600);
        frame();
    }
    // The bike screen raises it on every completion: the level played again raises it again.
    startScreen(true);
    // A new screen is needed because one screen completes only once. The key goes from 6 to 7 and
    // the coins from 600 to 1100.
    bike().onLevelComplete();
    EXPECT_EQ(prefs().getInt("Level_Unlock", -1), 7);
    EXPECT_EQ(coins(), 1100);
}

TEST_F(LevelEnd, CompletingAfterTheLastGroundLevelStillCongratulates) {
    // "Level_Number" reads 10 once every ground level is done; a Chinook level looks it up.
    prefs().setInt("Level_Number", 10);
    // The last ground level has a cutscene here, so the test also shows that a ground key of 10
    // does not lead to it.
    Manager::config()->gamePlay.Level[9].EndCutScenes = cutscene();
    startLevel(1, 0);
    engine::GameObject& finish = zone("Levelcomplete").gameObject();
    play().onLevelComplete();
    EXPECT_EQ(current(), "Congratulations(Clone)");
    EXPECT_EQ(eng.find("EndCut(Clone)"), nullptr);
    // Destruction waits for the end of the frame, so the reference is still valid here and shows
    // the pending state.
    EXPECT_TRUE(finish.destroyPending());
    EXPECT_TRUE(play().parking_engaged);
    EXPECT_FALSE(gone(game::GamePlayManager::instance()));  // the congratulations screen follows it
}

TEST_F(LevelEnd, AnEndCutsceneTakesThePlaceOfTheCongratulations) {
    // The config is changed before the level starts, and index 2 is the level played.
    Manager::config()->gamePlay.Level[2].EndCutScenes = cutscene();
    startLevel(0, 2);
    play().onLevelComplete();
    EXPECT_NE(eng.find("EndCut(Clone)"), nullptr);
    EXPECT_NE(current(), "Congratulations(Clone)");
    // The cutscene replaces the play screen, whereas the congratulations leave it in place.
    EXPECT_TRUE(gone(game::GamePlayManager::instance()));

    // The bike screen asks for the level being played, engine started or not.
    Manager::config()->gamePlay.Level[5].EndCutScenes = cutscene();
    startLevel(0, 5);
    bike().onLevelComplete();
    EXPECT_TRUE(gone(game::BikeGameManager::instance()));
}

// Both modes look up the same list, by the index of the level being played. Helicopter index 4
// gets the cutscene of entry 4 even with ground key 0, and helicopter index 0 gets none even with
// ground key 4.
TEST_F(LevelEnd, TheLevelBeingPlayedDecidesTheEndCutsceneSoEveryEndReachesAScreen) {
    // As the content has them: ground levels 5 and 10 end on a cutscene. The helicopter mode
    // keeps the ground key at whatever the ground mode left, so the two keys differ.
    Manager::config()->gamePlay.Level[4].EndCutScenes = cutscene();
    Manager::config()->gamePlay.Level[9].EndCutScenes = cutscene();
    struct Case {
        const char* name;
        int mode, levelNumb, levelNumber;
        bool cutscene;
    };
    const Case cases[] = {
        {"helicopter level 1, ground key 4", 1, 0, 4, false},
        {"helicopter level 2, ground key 9", 1, 1, 9, false},
        {"helicopter level 5 (a car start), ground key 0", 1, 4, 0, true},
        {"helicopter level 10 (a helicopter start), ground key 0", 1, 9, 0, true},
        {"ground level 5", 0, 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().setInt("Level_Numb", c.levelNumb);
        prefs().setInt("Level_Number", c.levelNumber);
        startLevel(c.mode, c.mode == 1 ? c.levelNumb : c.levelNumber);
        // Taken before completion, since the screen may be gone afterwards and the instance could
        // no longer be asked for it.
        const engine::Ref<game::GamePlayManager> screen = game::GamePlayManager::instance();
        play().onLevelComplete();
        frame();
        engine::GameObject* cut = eng.find("EndCut(Clone)");
        EXPECT_EQ(cut != nullptr, c.cutscene);
        // Either the cutscene plays with the play screen gone, or the congratulations show
        // over the screen that stays behind them.
        EXPECT_EQ(current() == "Congratulations(Clone)", !c.cutscene);
        // A screen that stays behind a cutscene, or goes without one, would leave the player with
        // the wrong view, so both directions are checked.
        EXPECT_EQ(gone(screen), c.cutscene);
        // The clone is removed so that the search by name in the next case cannot find this one.
        if (cut) eng.destroy(*cut);
        frame();
    }
}

// Calls the cutscene step directly on a level that has none. It must fall back to the
// congratulations and keep the play screen active.
TEST_F(LevelEnd, AnEndCutsceneAskedForWithoutOneCongratulatesInstead) {
    startLevel(1, 2);
    Manager::ShowEndCutScene();
    EXPECT_EQ(current(), "Congratulations(Clone)");
    EXPECT_TRUE(play().gameObject().activeSelf());
}

TEST_F(LevelEnd, ALevelCompletesOnceAndItsHudTakesNoMoreInput) {
    // A real ad manager is installed as the shared one, so its call counter shows how often the
    // completion reached it.
    game::Mediation_Manager& ads = eng.createObject("Ads").addComponent<game::Mediation_Manager>();
    game::Mediation_Manager::Ads() = engine::Ref<game::Mediation_Manager>(&ads);
    // The key equals the level played, so the first completion raises it to 2. A second one would
    // no longer match, so coins, ads and events are what would reveal a repeat.
    prefs().setInt("Level_Unloc", 1);
    prefs().setInt("Coins", 1000);
    startLevel(1, 1);
    engine::GameObject& pause = eng.createObject("Pause", &play().gameObject());
    auto& pauseButton = pause.addComponent<engine::Button>();
    engine::Collider& finish = zone("Levelcomplete");
    stay(finish);
    // The button has to be visible first, otherwise finding it hidden after the completion would
    // prove nothing.
    ASSERT_TRUE(shown(play().ChinookParking_btn));
    eng.service<game::Analytics>().clear();

    play().onLevelComplete();
    play().onLevelComplete();  // a second PARK press, or the finish zone after the button
    stay(finish);              // the zone goes at the end of the frame
    // One reward takes 1000 to 1500; a second would make it 2000.
    EXPECT_EQ(coins(), 1500);
    EXPECT_EQ(prefs().getInt("Level_Unloc", -1), 2);
    EXPECT_EQ(ads.spawnCanvasCalls, 1);
    int completions = 0;
    for (const auto& event : eng.service<game::Analytics>().events())
        completions += event.name == "LevelComplete";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(shown(play().Parking_btn));
    EXPECT_FALSE(shown(play().ChinookParking_btn));
    // The HUD stays drawn over the level, inert: taps reach the screens below it.
    EXPECT_FALSE(pauseButton.isInteractable());
    // The button's own settings were not touched: the blocking comes from the group state it
    // inherits from the screen above it.
    EXPECT_FALSE(engine::groupStateOf(pause).blocksRaycasts);

    startLevel(0, 5);
    bike().onLevelComplete();
    bike().onLevelComplete();
    EXPECT_EQ(coins(), 2000);
    // The bike screen adds one on each completion, so a repeat would show here as 2.
    EXPECT_EQ(prefs().getInt("Level_Unlock", -1), 1);
}

// 2147483600 plus 500 would pass the largest 32-bit int by 453, so the sum is held at 2147483647
// and does not wrap to a negative balance.
TEST_F(LevelEnd, TheRewardStopsAtTheTopOfTheCoinRange) {
    for (bool bikeScreen : {false, true}) {
        SCOPED_TRACE(bikeScreen);
        prefs().setInt("Coins", 2147483600);
        startLevel(0, bikeScreen ? 5 : 0);
        if (bikeScreen)
            bike().onLevelComplete();
        else
            play().onLevelComplete();
        EXPECT_EQ(coins(), 2147483647);
        frame();
    }
}

// The cases pair a ground key of 8 or 4 with both modes, so the same stored value must have its
// effect in ground mode and none in helicopter mode.
TEST_F(LevelEnd, GroundLevelRulesStayOutOfTheHelicopterMode) {
    // The collector panel (ground level 9), the escort's gates and protocol car (ground level 5)
    // read the ground key; in the helicopter mode its stored value means nothing.
    struct Case {
        const char* name;
        int mode, levelNumber;
        bool panel, gates, protocolCar;
    };
    const Case cases[] = {
        {"helicopter level 1, ground key 8", 1, 8, false, false, false},
        {"helicopter level 1, ground key 4", 1, 4, false, false, false},
        {"ground level 9", 0, 8, true, false, false},
        {"ground level 5", 0, 4, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().setInt("Mode", c.mode);
        prefs().setInt("Level_Numb", 0);  // a helicopter level that starts with a car
        prefs().setInt("Level_Number", c.levelNumber);
        Manager::PreLoadAssets();
        // The environment exists only after PreLoadAssets, and the gates must be in place before
        // the play screen starts and decides about them.
        engine::GameObject& gates = eng.createObject("Gates", Manager::Environment().get());
        // Lowered by hand, so that raised gates can only be the work of the screen.
        gates.setActive(false);
        Manager::Environment()->getComponent<game::EnvironmentHandler>()->Gates =
            engine::Ref<engine::GameObject>(&gates);
        std::string error;
        // A second car stands in the mission as Level_Res; its engine may start along with the
        // player's only on ground level 5.
        auto t = eng.content().loadTemplate("vehicles/Car1.json", error);
        engine::GameObject& extra = eng.instantiate(*t, &mission().gameObject());
        mission().Level_Res = engine::Ref<engine::GameObject>(&extra);
        startScreen(false);
        play().startEngine();
        EXPECT_EQ(shown(play().Collector_Bg), c.panel);
        // Ground level 9 turns the fuel flag on by itself, as nothing here sets it.
        EXPECT_EQ(play().fuel, c.panel);
        EXPECT_EQ(gates.activeSelf(), c.gates);
        EXPECT_EQ(extra.getComponent<vehicles::CarController>()->engineRunning, c.protocolCar);
    }
}

TEST_F(LevelEnd, LevelCompleteStopsTheLevelsMovingParts) {
    game::Mediation_Manager& ads = eng.createObject("Ads").addComponent<game::Mediation_Manager>();
    game::Mediation_Manager::Ads() = engine::Ref<game::Mediation_Manager>(&ads);
    startLevel(0, 0);
    // The test vehicle gets a body so that the braking can be read from its drag.
    auto& body = Manager::stageInstance()->addComponent<engine::Rigidbody>();
    engine::GameObject& clockObject = eng.createObject("Clock");
    auto& clock = clockObject.addComponent<game::Clock>();
    engine::GameObject& holder = eng.createObject("TrafficHolder");
    game::EnvironmentHandler* env = play().environmentHandler.get();
    ASSERT_NE(env, nullptr);
    // Switched on first, so that finding it off later shows that the completion did it.
    env->Routes->setActive(true);
    frame();

    play().onLevelComplete();
    EXPECT_FALSE(env->Routes->activeSelf());
    EXPECT_FLOAT_EQ(body.drag(), 10.f);
    EXPECT_TRUE(holder.destroyPending());
    // Completing the level also stops the mission clock, by way of the same flag that startEngine
    // sets.
    EXPECT_FALSE(clock.playfirst);
    EXPECT_EQ(ads.spawnCanvasCalls, 1);
}

TEST_F(LevelEnd, LevelFailOpensTheFailScreenAndTheScreenGoes) {
    startLevel(0, 4);
    engine::GameObject& holder = eng.createObject("TrafficHolder");
    // The Ref is kept from before the failure, which removes the screen, unlike a completion that
    // ends on the congratulations.
    const engine::Ref<game::GamePlayManager> screen = game::GamePlayManager::instance();
    play().onLevelFAil();
    EXPECT_EQ(current(), "LevelFail(Clone)");
    EXPECT_TRUE(holder.destroyPending());
    EXPECT_TRUE(gone(screen));
}

TEST_F(LevelEnd, RestartsBuildTheLevelAgainAtGameSpeed) {
    for (bool bikeScreen : {false, true}) {
        SCOPED_TRACE(bikeScreen);
        startLevel(0, bikeScreen ? 5 : 0);
        const engine::Ref<engine::GameObject> root = Manager::gameEngine();
        engine::GameObject& holder = eng.createObject("TrafficHolder");
        // Restarting from a pause is the harder case, because the time scale is 0 and has to be
        // restored as well.
        Manager::PauseGame(true);
        eng.service<game::Analytics>().clear();
        if (bikeScreen)
            bike().RestartGame();
        else
            play().RestartGame();
        // The speed returns to the configured 1.5, not to 1.
        EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
        EXPECT_TRUE(holder.destroyPending());
        // A different root object shows that the level was built anew and not merely reset.
        EXPECT_NE(Manager::gameEngine(), root);
        EXPECT_EQ(eng.service<game::Analytics>().events().back().name, "RestartFromGameplay");
        frame();
    }
}

// A mission has up to two legs and the route leads to target 0 or 1. Level_10 takes the second at
// once; with a stored Level_Numb of 4 the truck flag decides, and that outranks the Level_10 rule.
TEST_F(LevelEnd, TheRouteLeadsToTheTargetOfTheMissionsLeg) {
    struct Case {
        const char* name;
        int mode, level;
        int levelNumb;  // stored "Level_Numb", read in either mode
        bool truckDestination;
        int target;  // -1: none (too few targets)
        std::size_t targets;
    };
    const Case cases[] = {
        {"first leg", 0, 0, 0, false, 0, 2},
        {"Level_10 takes the second", 0, 9, 0, false, 1, 2},
        {"Level_Numb 4 without the truck", 0, 9, 4, false, 0, 2},
        {"Level_Numb 4 after the truck", 0, 0, 4, true, 1, 2},
        {"Chinook level 4 after the truck", 1, 4, 4, true, 1, 2},
        {"too few targets", 0, 9, 0, false, -1, 1},
        {"the bike rides to the first leg on Level_7", 0, 6, 0, false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().setInt("Level_Numb", c.levelNumb);
        // The flag is static and survives a level change, so every case sets it, also when it is
        // false.
        MissionHandler::TruckDestination() = c.truckDestination;
        // In mode 1 this call writes Level_Numb again, so the Chinook case has 4 both as its level
        // and as its stored key.
        startLevel(c.mode, c.level);
        std::vector<engine::Ref<engine::GameObject>> targets;
        for (std::size_t i = 0; i < c.targets; ++i)
            targets.emplace_back(&eng.createObject("Target" + std::to_string(i)));
        mission().targets = targets;
        const bool bikeScreen = c.mode == 0 && c.level == 6;
        game::EnvironmentHandler* env =
            bikeScreen ? bike().environmentHandler.get() : play().environmentHandler.get();
        ASSERT_NE(env, nullptr);
        // The component has to be on the object before startEngine, which fills in its two ends.
        auto& route = env->Routes->addComponent<minimap::Route>();
        if (bikeScreen)
            bike().startEngine();
        else
            play().startEngine();
        EXPECT_EQ(route.startingPoint, Manager::stageInstance());
        EXPECT_TRUE(env->Routes->activeSelf());
        // Level_10 asks for entry 1 of a list that has only entry 0. The error is logged and the
        // destination stays empty, yet the start is set and the route is shown.
        if (c.target < 0) {
            EXPECT_FALSE(route.destinationPoint);
            EXPECT_TRUE(loggedError("Level_10(Clone).targets has no entry 1 (it has 1)"));
        } else {
            EXPECT_EQ(route.destinationPoint, targets[static_cast<std::size_t>(c.target)]);
        }
        frame();
    }
}

// On Chinook level 3 the zone destroys whatever enters, tagged or not, but only the player
// completes the level. On ground level 3 it does nothing to either.
TEST_F(LevelEnd, ChinookFinishZoneCompletesOnlyChinookLevel3AndTakesWhatEnters) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        startLevel(mode, 3);
        auto& finish = eng.createObject("Finish").addComponent<game::LevelCompleteChinock>();
        engine::Collider& rock = zone("Untagged");
        finish.onTriggerEnter(rock);
        EXPECT_EQ(rock.gameObject().destroyPending(), mode == 1);
        // Checked before the player enters, so that the rock cannot be what ended the level.
        EXPECT_NE(current(), "Congratulations(Clone)");
        engine::Collider& player = zone("Player");
        finish.onTriggerEnter(player);
        EXPECT_EQ(player.gameObject().destroyPending(), mode == 1);
        EXPECT_EQ(current() == "Congratulations(Clone)", mode == 1);
        frame();
    }
}

TEST_F(LevelEnd, RingsCountForTheVehicleScreenEveryFrame) {
    startLevel(1, 1);
    auto& ring = eng.createObject("Ring").addComponent<game::Checkpoint>();
    // The counter is shared by the whole file, so it starts from 0 here.
    ringsArmed = 0;
    ring.CheckpointActivated.add(&armNextRing);
    // Two of the three entries carry the Player tag, so the callback runs twice and the score
    // becomes 2. The same ring counts again when it is entered again.
    ring.onTriggerEnter(zone("Player"));
    ring.onTriggerEnter(zone("Untagged"));
    ring.onTriggerEnter(zone("Player"));
    // The label is refreshed by the screen's frame, not by the ring itself.
    frame();
    EXPECT_EQ(ringsArmed, 2);
    EXPECT_EQ(play().score(), 2);
    EXPECT_EQ(label(play().RingCheckPointText), "2");
}

// Level 0 hides the panel even with the fuel flag set. Level 1 shows it in the form the flag asks
// for, level 8 takes the fuel form without the flag, and level 9 shows the badge form.
TEST_F(LevelEnd, CollectorPanelByLevelAndFuelFlag) {
    struct Case {
        int level;
        bool fuel;  // the template's flag
        bool shown, fuelForm;
    };
    for (const Case& c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{1, true, true, true},
                          Case{8, false, true, true}, Case{9, false, true, false}}) {
        SCOPED_TRACE(c.level);
        prefs().setInt("Mode", 0);
        prefs().setInt("Level_Number", c.level);
        Manager::PreLoadAssets();
        Manager::StartGamePlayScreen();
        game::GamePlayManager& s = *Manager::GamePlayManager().get();
        giveHud(s);
        // Set between creating the screen and its first frame, because the screen reads the flag
        // when it starts.
        s.fuel = c.fuel;
        frame();
        engine::GameObject& panel = s.Collector_Bg->gameObject();
        EXPECT_EQ(panel.activeSelf(), c.shown);
        EXPECT_EQ(s.Collector_Bg->spriteName() == "FuelBG", c.fuelForm);
        // giveHud creates the fuel gauge first and the badge count second, so the positions 0 and
        // 1 depend on that order. Exactly one of them is active.
        EXPECT_EQ(panel.children()[0]->activeSelf(), c.fuelForm);
        EXPECT_EQ(panel.children()[1]->activeSelf(), !c.fuelForm);
    }
}

TEST_F(LevelEnd, Level4GatesAreDownUntilTheVehicleScreenStarts) {
    prefs().setInt("Mode", 0);
    prefs().setInt("Level_Number", 4);
    Manager::PreLoadAssets();
    engine::GameObject& gates = eng.createObject("Gates", Manager::Environment().get());
    Manager::Environment()->getComponent<game::EnvironmentHandler>()->Gates =
        engine::Ref<engine::GameObject>(&gates);
    // This frame starts the environment with no play screen yet, and that start lowers the gates,
    // which were created active.
    frame();
    EXPECT_FALSE(gates.activeSelf());
    EXPECT_TRUE(Manager::Environment()->isStatic());
    Manager::StartGamePlayScreen();
    frame();
    // The environment is marked static by now, and the gates must still rise when the screen
    // starts.
    EXPECT_TRUE(gates.activeSelf());
}

TEST_F(LevelEnd, BikeSpeedInWholeKmh) {
    startLevel(0, 5);
    auto& body = Manager::stageInstance()->addComponent<engine::Rigidbody>();
    // Without this the body would fall during the frame below and the first reading might not be
    // 0.
    body.setUseGravity(false);
    auto& meter = eng.createObject("Speed").addComponent<game::BikeSpeedometer>();
    auto& text = eng.createObject("SpeedLabel").addComponent<engine::Text>();
    meter.speedLabel = engine::Ref<engine::Text>(&text);
    frame();
    // The meter was given only a label; it finds the body of the level's vehicle by itself.
    EXPECT_EQ(meter.theBike.get(), &body);
    EXPECT_EQ(text.text, "0 Kmh");
    body.setVelocity({0.f, 0.f, 4.99f});  // 17.96 km/h
    // update() is called directly, so no physics step can change the velocity before it is read.
    // 4.99 times 3.6 is cut to 17, not rounded to 18.
    meter.update();
    EXPECT_EQ(text.text, "17 Kmh");
}

}  // namespace
}  // namespace gametest
