// The mission's two parts: what its start shows, and what switching to the second part
// exchanges, flag by flag (bike over car, none, truck of the second set, Chinook), again on a
// second call, and without parts or a vehicle list.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/math.h"
#include "game/gameplay/helicopter_camera.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/chase_camera.h"
#include "tests/game/mission_fixture.h"

namespace gametest {
namespace {

using game::Manager;
using game::MissionHandler;

// These tests drive the mission handler's switch from part one to part two and read the result off
// the manager. Each starts a level, hangs two parts on its mission, sets vehicle flags and perhaps
// a spawn pose, then calls PlayParts and compares the stage instance, screen and chase camera with
// references taken before the call. The level has to be started first, because the handler, screen
// and vehicle all come from it. Preferences and the truck destination flag outlast a level, so
// some tests depend on the order of their rounds.
class MissionParts : public MissionFixture {
  protected:
    // Asks the manager afresh on each call, so after an exchange it names the new vehicle and not
    // one remembered from before.
    std::string vehicle() { return nameOf(Manager::stageInstance().get()); }
    // A camera already marked for destruction counts as none, so callers assert a non-null result
    // before they read its settings.
    vehicles::ChaseCamera* chase() {
        engine::GameObject* cam = Manager::Camera().get();
        return cam && !cam->destroyPending() ? cam->getComponentInChildren<vehicles::ChaseCamera>(true)
                                             : nullptr;
    }
};

TEST_F(MissionParts, StartShowsTheFirstPartAndHidesTheConfetti) {
    startLevel(0, 0);
    game::MissionHandler& m = mission();
    giveParts();
    // Both parts begin in the opposite state to the expected one, so the checks below can pass
    // only if start() really switches them.
    m.Parts[0]->setActive(false);
    m.Parts[1]->setActive(true);
    engine::GameObject& confetti = eng.createObject("Confetti", &m.gameObject());
    m.confetti = engine::Ref<engine::GameObject>(&confetti);
    // Set to true beforehand so that the false read after start() is known to be its doing.
    m.ChinockController = true;
    m.start();
    EXPECT_TRUE(partShown(0));
    EXPECT_FALSE(partShown(1));
    EXPECT_FALSE(confetti.activeSelf());
    EXPECT_FALSE(m.ChinockController);
}

TEST_F(MissionParts, EachFlagExchangesItsVehicleAndScreen) {
    // One row holds the flags to set and what must be left afterwards. The first row sets two
    // flags at once to pin down their precedence: with bike and car both true, the bike is
    // spawned.
    struct Case {
        const char* name;
        bool bike, car, truck, chinock;
        const char* vehicle;  // the player's vehicle after the switch
        // Bike and car leave the earlier vehicle in the scene; truck and Chinook remove it.
        bool oldVehicleStays;
        // True for the car alone, whose new screen comes up beside the old one instead of
        // replacing it.
        bool oldScreenStays;
        bool bikeScreen;  // the new screen is the bike's (else the vehicle's)
    };
    const Case cases[] = {
        {"bike wins over car", true, true, false, false, "Bike0(Clone)", true, false, true},
        {"car", false, true, false, false, "Car0(Clone)", true, true, false},
        {"truck of the second set", false, false, true, false, "Truck1(Clone)", false, false, false},
        {"chinook", false, false, false, true, "Chinock0(Clone)", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(0, 0);
        game::MissionHandler& m = mission();
        giveParts();
        m.Bike = c.bike;
        m.Car = c.car;
        m.Truck = c.truck;
        m.Chinock = c.chinock;
        m.SpawnPosition = {10.f, 1.f, 20.f};
        m.SpawnRotation = {0.f, 90.f, 0.f};
        // Held from before the switch, because afterwards the manager hands out the new vehicle
        // and the old one could no longer be asked for.
        const engine::Ref<engine::GameObject> before = Manager::stageInstance();
        game::GamePlayManager* oldScreen = game::GamePlayManager::instance().get();

        m.PlayParts();
        EXPECT_FALSE(partShown(0));
        EXPECT_TRUE(partShown(1));
        EXPECT_EQ(vehicle(), c.vehicle);
        engine::GameObject* now = Manager::stageInstance().get();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->parent(), Manager::gameEngine().get());
        EXPECT_NE(now->getComponent<game::ControlsScript>(), nullptr);
        EXPECT_NEAR(glm::distance(now->transform().position(), m.SpawnPosition), 0.f, 1e-4f);
        // SpawnRotation is in degrees, so its y of 90 must come back as a heading of 90.
        EXPECT_NEAR(engine::headingOf(now->transform().rotation()), 90.f, 1e-3f);
        EXPECT_EQ(gone(before), !c.oldVehicleStays);
        EXPECT_EQ(gone(engine::Ref<game::GamePlayManager>(oldScreen)), !c.oldScreenStays);
        // In the car row the old screen still exists, so it is not enough that some screen is
        // present: the manager must point to a different one.
        if (c.bikeScreen)
            EXPECT_TRUE(Manager::BikeGameManager());
        else
            EXPECT_NE(Manager::GamePlayManager().get(), oldScreen);
        frame();
        Manager::EndGame();
        // The car exchange leaves the earlier screen to the level's end and beyond.
        for (auto* left : eng.findObjectsOfType<game::GamePlayManager>(true)) eng.destroy(left->gameObject());
        // Lets the requested removals be carried out before the next row starts its level.
        frame();
    }
}

TEST_F(MissionParts, CarAndTruckSetTheirChaseCamera) {
    startLevel(0, 0);
    mission().Car = true;
    // Parts and flags may be set in either order, as the tests here do both; they only have to be
    // in place when PlayParts runs.
    giveParts();
    mission().PlayParts();
    ASSERT_NE(chase(), nullptr);
    EXPECT_FALSE(chase()->autoFocus);
    EXPECT_FLOAT_EQ(chase()->thirdPersonDistance, 6.5f);
    EXPECT_FLOAT_EQ(chase()->thirdPersonHeight, 2.f);
    // The level's first car is still in the scene after a car exchange, so a camera left on the
    // old target would follow a live but wrong vehicle.
    EXPECT_EQ(chase()->target, Manager::stageInstance());

    startLevel(0, 0);
    mission().Truck = true;
    giveParts();
    mission().PlayParts();
    ASSERT_NE(chase(), nullptr);
    EXPECT_FALSE(chase()->autoFocus);
    EXPECT_FLOAT_EQ(chase()->thirdPersonDistance, 25.f);
    EXPECT_FLOAT_EQ(chase()->thirdPersonHeight, 5.f);
    EXPECT_FLOAT_EQ(chase()->minimumFov, 50.f);
}

TEST_F(MissionParts, TruckOverTheBikeScreenTakesTheBikeScreenAway) {
    // Index 5 is a bike level, so the screen to be replaced is a BikeGameManager rather than a
    // GamePlayManager.
    startLevel(0, 5);
    game::BikeGameManager* bike = Manager::BikeGameManager().get();
    ASSERT_NE(bike, nullptr);
    mission().Truck = true;
    giveParts();
    mission().PlayParts();
    EXPECT_TRUE(gone(engine::Ref<game::BikeGameManager>(bike)));
    EXPECT_EQ(vehicle(), "Truck1(Clone)");
}

TEST_F(MissionParts, NoFlagOnlySwitchesTheParts) {
    startLevel(0, 0);
    giveParts();
    const engine::Ref<engine::GameObject> car = Manager::stageInstance();
    const engine::Ref<game::GamePlayManager> screen = Manager::GamePlayManager();
    mission().PlayParts();
    // A removal that was only requested would take effect in this frame, so the checks after it
    // cover that case too.
    frame();
    EXPECT_TRUE(partShown(1));
    EXPECT_EQ(Manager::stageInstance(), car);
    EXPECT_FALSE(gone(car));
    EXPECT_EQ(Manager::GamePlayManager(), screen);
    EXPECT_FALSE(gone(screen));
}

TEST_F(MissionParts, ASecondCallSpawnsAnotherVehicleAtTheSamePose) {
    startLevel(0, 0);
    giveParts();
    mission().Car = true;
    mission().SpawnPosition = {3.f, 0.f, 4.f};
    mission().PlayParts();
    const engine::Ref<engine::GameObject> first = Manager::stageInstance();
    frame();
    mission().PlayParts();
    frame();
    const engine::Ref<engine::GameObject> second = Manager::stageInstance();
    EXPECT_NE(first, second);
    EXPECT_FALSE(gone(first));  // the car branch keeps earlier vehicles
    // The first car has lived one frame longer than the second, yet the positions must match
    // exactly, since both were spawned at SpawnPosition.
    EXPECT_EQ(first->transform().position(), second->transform().position());
    EXPECT_EQ(eng.findObjectsOfType<game::ControlsScript>().size(), 3u);  // the level's car and two more
}

TEST_F(MissionParts, ChinookStartsByItselfOnlyInChinookLevel8) {
    for (int level : {6, 8}) {
        SCOPED_TRACE(level);
        startLevel(1, level);
        giveParts();
        mission().Chinock = true;
        mission().PlayParts();
        EXPECT_EQ(mission().ChinockController, level == 8);
        // The controller flag is set by PlayParts itself and is read at once; the preference is
        // written later, so it needs this frame.
        frame();
        // The new screen starts the helicopter's controls by itself.
        EXPECT_EQ(prefs().getInt("Chinook", 0), level == 8 ? 1 : 0);
        // Preferences carry over into the next round, where a leftover 1 would look like a fresh
        // start of the controls.
        prefs().setInt("Chinook", 0);
    }
}

TEST_F(MissionParts, TheTruckOfLevelNumb4SetsTruckDestinationForTheRestOfTheRun) {
    // The case that leaves the flag false has to run first: once level number 4 has set it, it
    // stays true for the rest of the run.
    prefs().setInt("Level_Numb", 3);
    startLevel(0, 0);
    giveParts();
    mission().Truck = true;
    mission().PlayParts();
    EXPECT_FALSE(MissionHandler::TruckDestination());

    // Read in either mode: the ground level sets it too.
    prefs().setInt("Level_Numb", 4);
    startLevel(0, 0);
    giveParts();
    mission().Truck = true;
    mission().PlayParts();
    EXPECT_TRUE(MissionHandler::TruckDestination());
    startLevel(0, 1);  // a later level of the same run keeps it
    EXPECT_TRUE(MissionHandler::TruckDestination());
}

TEST_F(MissionParts, WithoutPartsOrVehiclesLittleOrNothingHappens) {
    startLevel(0, 0);
    const engine::Ref<engine::GameObject> car = Manager::stageInstance();
    // With the flag set an exchange would be due, so the unchanged car shows that the missing
    // parts stop it.
    mission().Car = true;
    mission().PlayParts();  // no parts: not even the exchange
    EXPECT_EQ(Manager::stageInstance(), car);

    // One part cannot be switched: a message, nothing else.
    engine::GameObject& only = eng.createObject("Only", &mission().gameObject());
    mission().Parts = {engine::Ref<engine::GameObject>(&only)};
    mission().PlayParts();
    EXPECT_TRUE(only.activeSelf());
    EXPECT_EQ(Manager::stageInstance(), car);
    EXPECT_TRUE(loggedError("Level_1(Clone): Parts needs a second entry to switch to"));

    // No vehicle list: the parts switch, the vehicle stays.
    giveParts();
    // Emptied only now, after startLevel has put its own car in place for the comparison below.
    Manager::config()->gamePlay.Vehicles.clear();
    mission().PlayParts();
    EXPECT_TRUE(partShown(1));
    EXPECT_EQ(Manager::stageInstance(), car);
}

TEST_F(MissionParts, LevelPlayManagerStartsTheExtraCarOnGroundLevel4Only) {
    // Level 3 is the neighbour that must leave the engine off; both rounds use the same extra car,
    // so the level alone decides.
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        startLevel(0, level);
        std::string error;
        auto t = eng.content().loadTemplate("vehicles/Car1.json", error);
        engine::GameObject& extra = eng.instantiate(*t, &mission().gameObject());
        mission().Level_Res = engine::Ref<engine::GameObject>(&extra);
        auto* car = extra.getComponent<vehicles::CarController>();
        ASSERT_NE(car, nullptr);
        mission().LevelPlayManager();
        EXPECT_EQ(car->engineRunning, level == 4);
    }
}

}  // namespace
}  // namespace gametest
