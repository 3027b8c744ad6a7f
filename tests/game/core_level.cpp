// Level set-up: the vehicle for each mode and level with its camera, tear-down, the
// cutscene hand-offs, and stored values outside the configured lists.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/controls_script.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/mission_handler.h"
#include "game/presentation/cut_scene_handler.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/chase_camera.h"
#include "tests/game/core_fixture.h"

namespace gametest {
namespace {

using game::Manager;

// Each test starts from a booted game with its main menu up, then chooses a level through the
// stored preferences, as Manager reads them itself.
class CoreLevel : public CoreFixture {
  protected:
    void SetUp() override {
        boot();
        frame();
    }
    // The level index has a separate key for each mode. "Car" is deleted so that finding it after
    // a load proves that this load wrote it.
    void store(int mode, int index, int slot) {
        prefs().setInt("Mode", mode);
        prefs().setInt(mode == 1 ? "Level_Numb" : "Level_Number", index);
        prefs().setInt("CarID", slot);
        prefs().deleteKey("Car");
    }
    // Gives null when the camera is missing, waiting to be destroyed or has no chase component, so
    // a null alone does not tell which.
    vehicles::ChaseCamera* chase() {
        engine::GameObject* cam = Manager::Camera().get();
        return cam && !cam->destroyPending() ? cam->getComponent<vehicles::ChaseCamera>() : nullptr;
    }
};

TEST_F(CoreLevel, VehicleForEveryModeAndLevelWithItsPoseAndCamera) {
    // The order matters: the first five values index the rows of the wants table below, and None
    // has no row.
    enum Cam { Template, Slot1, Slot2, Slot3, Truck, None };
    struct Case {
        int mode, index, slot;
        const char* vehicle;
        const char* mission;
        Cam cam;
        bool fuel;
    };
    // Names count from 1 and indices from 0, so {0, 3, 2} expects Level_4 and Truck2. On the
    // ground, indices 3 and 7 take trucks, 5 and 6 bikes, and 8 a car with fuel. In the air, 3 and
    // 9 take Chinock3 whatever the slot.
    const Case cases[] = {
        {0, 0, 0, "Car0(Clone)", "Level_1(Clone)", Template, false},
        {0, 0, 1, "Car1(Clone)", "Level_1(Clone)", Slot1, false},
        {0, 1, 2, "Car2(Clone)", "Level_2(Clone)", Slot2, false},
        {0, 9, 3, "Car3(Clone)", "Level_10(Clone)", Slot3, false},
        {0, 8, 0, "Car0(Clone)", "Level_9(Clone)", Template, true},
        {0, 8, 3, "Car3(Clone)", "Level_9(Clone)", Slot3, true},
        {0, 3, 2, "Truck2(Clone)", "Level_4(Clone)", Truck, false},
        {0, 7, 0, "Truck0(Clone)", "Level_8(Clone)", Truck, false},
        {0, 5, 2, "Bike2(Clone)", "Level_6(Clone)", None, false},
        {0, 6, 1, "Bike1(Clone)", "Level_7(Clone)", None, false},
        {1, 4, 2, "Car2(Clone)", "Air_5(Clone)", Template, false},
        {1, 8, 1, "Car1(Clone)", "Air_9(Clone)", Template, false},
        {1, 3, 0, "Chinock3(Clone)", "Air_4(Clone)", None, false},
        {1, 9, 2, "Chinock3(Clone)", "Air_10(Clone)", None, false},
    };
    // The cases share one game, so each load also has to replace the level, vehicle and camera of
    // the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.index) + "/" + std::to_string(c.slot));
        store(c.mode, c.index, c.slot);
        Manager::PreLoadAssets();
        EXPECT_EQ(Manager::Index(), c.index);
        EXPECT_EQ(current(), "Loading(Clone)");
        engine::GameObject* root = Manager::gameEngine().get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), "Game");
        EXPECT_EQ(nameOf(Manager::Environment().get()), "Map(Clone)");
        EXPECT_EQ(nameOf(Manager::Level().get()), c.mission);
        EXPECT_EQ(Manager::Level()->parent(), root);
        EXPECT_EQ(Manager::Mission().get(), Manager::Level()->getComponent<game::MissionHandler>());
        engine::GameObject* v = Manager::stageInstance().get();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->name(), c.vehicle);
        EXPECT_EQ(v->parent(), root);
        EXPECT_NE(v->getComponent<game::ControlsScript>(), nullptr);
        const engine::Vec3 p = v->transform().position();
        // The start pose encodes the index, so a pose taken from the wrong entry shows. Air index
        // 4 stands at (0, 0, 104) with heading 20, ground index 9 at (9, 0, 0) with heading 90.
        const engine::Vec3 want =
            c.mode == 1 ? engine::Vec3(0, 0, 100 + c.index) : engine::Vec3(c.index, 0, 0);
        EXPECT_NEAR(glm::length(p - want), 0.f, 1e-4f);
        EXPECT_NEAR(engine::headingOf(v->transform().rotation()), (c.mode == 1 ? 5 : 10) * c.index, 1e-3);

        vehicles::ChaseCamera* cam = chase();
        if (c.cam == None) {
            EXPECT_EQ(cam, nullptr);
            // The null above would also be true of a plain camera, so this checks separately that
            // no camera is left at all.
            EXPECT_TRUE(gone(Manager::Camera()));
        } else {
            ASSERT_NE(cam, nullptr);
            struct Want {
                float distance, height;
                bool autoFocus;
                float fov;
            };
            // One row per Cam value, in the same order. In air mode a car keeps the Template row
            // whatever its slot: {1, 4, 2} expects 6 and not 7.5.
            const Want wants[] = {{6, 2, true, 55},
                                  {8.7f, 2, false, 55},
                                  {7.5f, 2, false, 55},
                                  {10.5f, 2, false, 55},
                                  {25, 5, false, 50}};
            // None was handled by the branch above, so the index stays within the five rows.
            const Want& w = wants[c.cam];
            EXPECT_FLOAT_EQ(cam->thirdPersonDistance, w.distance);
            EXPECT_FLOAT_EQ(cam->thirdPersonHeight, w.height);
            EXPECT_EQ(cam->autoFocus, w.autoFocus);
            EXPECT_FLOAT_EQ(cam->minimumFov, w.fov);
            EXPECT_EQ(cam->target.get(), v);  // the player's vehicle, whatever else drives
        }
        // Vehicles without this component skip the fuel checks. For the rest the flag must be
        // false as well as true where expected, so fuel use cannot leak into the next level.
        if (auto* car = v->getComponent<vehicles::CarController>()) {
            EXPECT_EQ(car->useFuelConsumption, c.fuel);
            if (c.fuel) {
                EXPECT_FLOAT_EQ(car->fuelConsumptionRate, 1.f);
            }
        }
        // "Car" is written by a ground-mode car spawn only.
        const bool groundCar = c.mode == 0 && std::string(c.vehicle).starts_with("Car");
        EXPECT_EQ(prefs().hasKey("Car"), groundCar);
        EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);  // resumed
        // Lets the frame finish, so objects already marked for destruction are gone before the
        // next load.
        frame();
    }
}

TEST_F(CoreLevel, RestartReadsTheStoreAgainAndNeverSharesARoot) {
    store(0, 2, 0);
    Manager::PreLoadAssets();
    // A copy of the reference, because the static will name the new root after the second load.
    engine::Ref<engine::GameObject> first = Manager::gameEngine();
    store(0, 5, 1);
    Manager::PreLoadAssets();  // same frame: the old root is only pending
    EXPECT_TRUE(gone(first));
    // Within the same frame the old root still exists, so the two addresses can be compared: the
    // new level must not have been hung under a root about to be destroyed.
    EXPECT_NE(Manager::gameEngine().get(), first.get());
    EXPECT_EQ(nameOf(Manager::stageInstance().get()), "Bike1(Clone)");
    frame();
    // Once the frame is over the old root is really gone and the reference reads as empty.
    EXPECT_FALSE(first);
}

TEST_F(CoreLevel, EndGameTearsTheLevelDown) {
    store(0, 0, 0);
    Manager::PreLoadAssets();
    Manager::StartGamePlayScreen();
    frame();
    // Copied before the tear-down, since EndGame empties the statics and the old objects could not
    // be reached through them afterwards.
    const engine::Ref<engine::GameObject> root = Manager::gameEngine(), map = Manager::Environment(),
                                          level = Manager::Level(), vehicle = Manager::stageInstance();
    const engine::Ref<game::GamePlayManager> play = Manager::GamePlayManager();
    // Pausing first gives EndGame something to undo; otherwise the check for 1.5 would hold
    // without it.
    Manager::PauseGame(true);
    // Counted while the play screen is still subscribed, so exactly one handler fewer is expected
    // after the end.
    const std::size_t handlers = Manager::OnGamePaused().size();
    const engine::Ref<game::PopupScreen> screen = Manager::currentScreen();

    Manager::EndGame();
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
    EXPECT_FALSE(Manager::GamePlayManager());
    EXPECT_FALSE(Manager::gameEngine());
    EXPECT_TRUE(gone(root) && gone(map) && gone(level) && gone(vehicle) && gone(play));
    EXPECT_EQ(Manager::OnGamePaused().size(), handlers - 1);         // OnHide left the paused event
    EXPECT_EQ(nameOf(Manager::Camera().get()), "SimpleCam(Clone)");  // and put up the plain camera
    EXPECT_EQ(Manager::currentScreen(), screen);
    EXPECT_EQ(Manager::Index(), 0);
    frame();
    EXPECT_FALSE(root || map || level || vehicle || play);
    // With the references already empty, a second call must do no harm and leave the time scale at
    // 1.5.
    Manager::EndGame();  // nothing left to end
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
}

TEST_F(CoreLevel, AfterStartCutSceneRebuildsFromTheGroundList) {
    store(1, 3, 0);
    Manager::PreLoadAssets();
    // Kept to show that this path differs from PreLoadAssets: the old level and vehicle stay alive
    // when the new ones take their place.
    const engine::Ref<engine::GameObject> oldLevel = Manager::Level(), oldVehicle = Manager::stageInstance();
    Manager::AfterStartCutScene();
    EXPECT_EQ(Manager::Index(), 3);
    // PreLoadAssets took Air_4 from the air list for the same index, so the name tells which list
    // the rebuild read.
    EXPECT_EQ(nameOf(Manager::Level().get()), "GroundAir_4(Clone)");  // Level[3].ChinockMission
    EXPECT_EQ(Manager::Level()->parent(), Manager::gameEngine().get());
    EXPECT_EQ(nameOf(Manager::stageInstance().get()), "Chinock3(Clone)");
    EXPECT_FALSE(gone(oldLevel));  // nothing is removed, only replaced
    EXPECT_FALSE(gone(oldVehicle));

    // PreLoadAssets is not called after this change, so Level_3 and Car1 below show that
    // AfterStartCutScene reads mode, index and slot again by itself.
    store(0, 2, 1);
    Manager::AfterStartCutScene();
    EXPECT_EQ(nameOf(Manager::Level().get()), "Level_3(Clone)");
    EXPECT_EQ(nameOf(Manager::stageInstance().get()), "Car1(Clone)");

    // This changes the configuration Manager is using; the fixture's cfg is a separate copy and
    // would have no effect after boot.
    Manager::config()->hasGamePlay = false;
    Manager::AfterStartCutScene();
    EXPECT_TRUE(loggedError(
        "Mission blueprint not found! Make sure you have set the blueprint correctly in the Global Editor."));
    // The reference must be emptied and not go on naming the level built just before.
    EXPECT_FALSE(Manager::Level());
}

TEST_F(CoreLevel, EndCutSceneAndCongratulations) {
    // The lambda is called on the spot, because the loader needs a string for its error. Only
    // index 2 gets an end cutscene, and the level stored below is that one.
    Manager::config()->gamePlay.Level[2].EndCutScenes = [&] {
        std::string error;
        return game::TemplateRef(eng.content().loadTemplate("cutscene.json", error), "cutscene.json");
    }();
    store(0, 2, 0);
    Manager::PreLoadAssets();
    Manager::StartGamePlayScreen();
    frame();
    // Set to true by hand so that the reset by ShowEndCutScene can be seen.
    game::CutSceneHandler::start = true;
    Manager::ShowEndCutScene();
    EXPECT_FALSE(game::CutSceneHandler::start);
    EXPECT_NE(eng.find("EndCut(Clone)"), nullptr);
    EXPECT_FALSE(Manager::GamePlayManager()->gameObject().activeSelf());

    // The congratulations screen hides the controls and leaves the level running.
    Manager::GamePlayManager()->gameObject().setActive(true);
    Manager::StartCongratulationScreen();
    EXPECT_EQ(current(), "Congratulations(Clone)");
    EXPECT_FALSE(Manager::GamePlayManager()->Controller->activeSelf());
    EXPECT_FALSE(Manager::GamePlayManager()->ChinockController->activeSelf());
    EXPECT_TRUE(Manager::gameEngine());
    EXPECT_EQ(Manager::uiOpacity(), 1.f);

    // The bike controls are a separate object, so the same screen is opened once more to check
    // that it hides those too.
    Manager::StartBikeController();
    frame();
    Manager::StartCongratulationScreen();
    EXPECT_FALSE(Manager::BikeGameManager()->gameObject().activeSelf());
}

// Stored values outside the lists: the reading step stops with an error, the game goes on.
TEST_F(CoreLevel, OutOfRangeStoredValuesNeverReadPastAList) {
    struct Case {
        int mode, index, slot;
        const char* error;
        bool mission;
    };
    // The level is built before the vehicle, so a bad slot still leaves a mission while a bad
    // index leaves neither. Mode 7 is neither ground nor air: it gets no mission, and no error
    // text is checked.
    const Case cases[] = {
        {0, 42, 0, "GamePlay.Level has no entry 42 (it has 10)", false},
        {1, 42, 0, "GamePlay.ChinockLevel has no entry 42 (it has 10)", false},
        {0, -5, 0, "GamePlay.Level has no entry -5 (it has 10)", false},
        {0, 0, 99, "GamePlay.Vehicles has no entry 99 (it has 4)", true},
        {0, 3, -1, "GamePlay.Vehicles has no entry -1 (it has 4)", true},
        {0, 5, 99, "GamePlay.Vehicles has no entry 99 (it has 4)", true},
        {1, 2, 99, "GamePlay.Vehicles has no entry 99 (it has 4)", true},
        {7, 0, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.index) + "/" + std::to_string(c.slot));
        store(c.mode, c.index, c.slot);
        // Several cases expect the same text, such as entry 99 of the vehicles, so an earlier
        // case's error must not satisfy this one.
        eng.log().clearHistory();
        Manager::PreLoadAssets();
        if (c.error) {
            EXPECT_TRUE(loggedError(c.error));
        }
        EXPECT_EQ(current(), "Loading(Clone)");  // the player is not left without a screen
        EXPECT_TRUE(Manager::gameEngine());
        EXPECT_EQ(nameOf(Manager::Environment().get()), "Map(Clone)");
        EXPECT_EQ(gone(Manager::Level()), !c.mission);
        // Holds for every case: either the level or the slot is unusable, so no vehicle may be
        // left, not even an earlier one.
        EXPECT_TRUE(gone(Manager::stageInstance()));
        EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
        // The level-end lookups treat a missing entry as "no end cutscene" and go on.
        Manager::StartGamePlayScreen();
        Manager::ShowEndCutScene();
        Manager::StartCongratulationScreen();
        EXPECT_EQ(current(), "Congratulations(Clone)");
        Manager::AfterStartCutScene();
        Manager::StartMainMenu();
        // The walk through the screens ends at the menu and a few frames run, so the next case
        // starts from a settled game.
        frame(3);
        EXPECT_EQ(current(), "MainMenu(Clone)");
    }
}

TEST_F(CoreLevel, MissingMapOrGamePlayStillResumes) {
    Manager::config()->gamePlay.Map = {};
    store(0, 0, 0);
    // Paused on purpose, so the 1.5 checked after the second load proves that loading resumes even
    // when a step reports an error.
    Manager::PauseGame(true);
    Manager::PreLoadAssets();
    EXPECT_TRUE(loggedError(
        "Map blueprint not found! Make sure you have set the blueprint correctly in the Global Editor."));
    EXPECT_FALSE(Manager::Environment());
    // A missing map does not stop the steps after it: the mission and its vehicle are still
    // created.
    EXPECT_EQ(nameOf(Manager::stageInstance().get()), "Car0(Clone)");

    Manager::config()->hasGamePlay = false;
    eng.log().clearHistory();
    Manager::PreLoadAssets();
    EXPECT_TRUE(loggedError(
        "Mission blueprint not found! Make sure you have set the blueprint correctly in the Global Editor."));
    EXPECT_TRUE(gone(Manager::stageInstance()));  // still names the old level's vehicle
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);

    // An empty vehicle list spawns nothing; the bike spawn has already removed the camera.
    Manager::config()->hasGamePlay = true;
    Manager::config()->gamePlay.Vehicles.clear();
    store(0, 5, 0);
    // Puts a camera up first, so finding it gone afterwards shows that the bike path removed it
    // before it came to the empty list.
    Manager::ChangeToCarControllerCamera();
    Manager::PreLoadAssets();
    EXPECT_FALSE(Manager::stageInstance());
    EXPECT_TRUE(gone(Manager::Camera()));
}

}  // namespace
}  // namespace gametest
