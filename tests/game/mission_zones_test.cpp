// The trigger zones a player vehicle meets, tag by tag: badges, the end of the first part,
// turn hints with their timers, parking spots, failure, the mid-level cutscene, the finish area
// by mode and speed, gates, and leaving a fuel station.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/environment_handler.h"
#include "game/gameplay/mission_clock.h"
#include "game/presentation/cut_scene_handler.h"
#include "packages/vehicles/car_controller.h"
#include "tests/game/mission_fixture.h"

namespace gametest {
namespace {

using game::Manager;

// These tests check how a player vehicle reacts to trigger zones, chosen by the zone's tag. Each
// starts a level, makes a tagged collider with zone(), passes it to enter, stay or leave, and
// reads the effect on the level's screen, parts, vehicle or preferences. The level comes first
// because a zone acts on the current screen and vehicle. Where speed matters, driveAt sets it on
// the body that carBody finds or adds. Level arguments count from zero, so index 9 is "Level_10".
class MissionZones : public MissionFixture {
  protected:
    // The player's car with a body whose speed the finish area reads.
    engine::Rigidbody& carBody() {
        // Repeated calls return the same body, as one is added only when the vehicle has none. In
        // that case the vehicle needs a CarController, which is switched off and on again to pick
        // the new body up.
        engine::GameObject& car = *Manager::stageInstance().get();
        auto* body = car.getComponent<engine::Rigidbody>();
        if (!body) {
            body = &car.addComponent<engine::Rigidbody>();
            // Without gravity the car does not drop while a test runs its frames.
            body->setUseGravity(false);
            // The controller takes its body when it is enabled.
            auto* controller = car.getComponent<vehicles::CarController>();
            controller->setEnabled(false);
            controller->setEnabled(true);
        }
        return *body;
    }
    // Converts km/h to m/s and replaces the whole velocity with one along x: 29 km/h becomes about
    // 8.06 m/s.
    void driveAt(float kmh) { carBody().setVelocity({kmh / 3.6f, 0.f, 0.f}); }
    engine::GameObject& object(const std::string& name) { return eng.createObject(name); }
};

TEST_F(MissionZones, BadgesCountOnBothScreensFromZeroForEachVehicle) {
    // A stale count of 7 is planted so that the 0 read below can only come from the new vehicle's
    // start.
    prefs().setInt("checkpoint", 7);
    startLevel(0, 0);
    EXPECT_EQ(prefs().getInt("checkpoint", -1), 0);  // the new vehicle's start
    engine::Collider& first = zone("Badge");
    engine::Collider& second = zone("Badge");
    enter(first);
    enter(second);
    EXPECT_EQ(label(game::GamePlayManager::instance()->Checpoints), "2");
    EXPECT_EQ(prefs().getInt("checkpoint", 0), 2);
    // The badge is marked for removal but not yet gone, which is why its object can still be asked
    // here.
    EXPECT_TRUE(first.gameObject().destroyPending());
    EXPECT_TRUE(second.gameObject().destroyPending());

    startLevel(0, 5);  // the bike screen counts as well
    enter(zone("Badge"));
    // Two badges were collected on the previous level; the label reads 1 and not 3 because the
    // bike's start set the count back to zero.
    EXPECT_EQ(label(game::BikeGameManager::instance()->Checpoints), "1");
}

TEST_F(MissionZones, ParkedEndsTheFirstPartAndItsTraffic) {
    startLevel(0, 9);  // "Level_10": the vehicle screen's route goes too
    giveParts();
    // Fetched before the zone is entered, so that a body exists for the zone to brake by raising
    // its drag to 3.
    engine::Rigidbody& body = carBody();
    // Nothing is handed a reference to this object; its name is all that links it to the traffic
    // the zone removes.
    engine::GameObject& holder = object("TrafficHolder");
    game::EnvironmentHandler* env = game::GamePlayManager::instance()->environmentHandler.get();
    ASSERT_NE(env, nullptr);
    // Switched on by hand, otherwise a route that was hidden from the beginning would pass the
    // check below.
    env->Routes->setActive(true);
    engine::Collider& parked = zone("Parked");

    enter(parked);
    EXPECT_FLOAT_EQ(body.drag(), 3.f);
    EXPECT_TRUE(holder.destroyPending());
    EXPECT_FALSE(parked.gameObject().activeSelf());
    EXPECT_FALSE(env->Routes->activeSelf());
    EXPECT_TRUE(partShown(1));
}

TEST_F(MissionZones, ParkedHidesTheBikeRouteOnlyOnLevel7) {
    for (int level : {5, 6}) {  // "Level_6", "Level_7": both bike levels
        SCOPED_TRACE(level);
        startLevel(0, level);
        game::EnvironmentHandler* env = game::BikeGameManager::instance()->environmentHandler.get();
        ASSERT_NE(env, nullptr);
        env->Routes->setActive(true);
        enter(zone("Parked"));
        // Index 6 is "Level_7", where the route must go; at index 5 the same zone leaves it
        // showing.
        EXPECT_EQ(env->Routes->activeSelf(), level != 6);
    }
}

TEST_F(MissionZones, OverlappingTurnHintsEndWithTheFirstTimer) {
    startLevel(0, 0);
    const auto& arrow = game::GamePlayManager::instance()->DirectionArrow;
    engine::Collider& left = zone("TurnLeft");
    enter(left);
    EXPECT_TRUE(shown(arrow));
    EXPECT_EQ(arrowSprite(arrow), "GoLeft");
    EXPECT_TRUE(left.gameObject().destroyPending());

    // Each hint starts its own two-second timer, and a later hint does not cancel an earlier one.
    // With the left hint at 0 s and the right one at 1 s, the arrow is still up at 1.9 s and gone
    // by 2.05 s, although the right hint is then only 1.05 s old.
    seconds(1);
    enter(zone("TurnRight"));
    EXPECT_EQ(arrowSprite(arrow), "GoRight");
    seconds(0.9);
    EXPECT_TRUE(shown(arrow));
    seconds(0.15);  // two seconds after the first hint: its timer hides the second
    EXPECT_FALSE(shown(arrow));

    enter(zone("Straight"));
    EXPECT_EQ(arrowSprite(arrow), "Gostraight");
    // The straight hint came at 2.05 s and the right hint's timer runs out at 3 s, so by 3.05 s
    // the arrow is hidden again.
    seconds(1);  // the second zone's timer ends now, a second into this hint
    EXPECT_FALSE(shown(arrow));
}

TEST_F(MissionZones, TurnHintsShowOnTheBikeScreenAndWaitInGameTime) {
    startLevel(0, 5);
    const auto& arrow = game::BikeGameManager::instance()->DirectionArrow;
    enter(zone("TurnRight"));
    EXPECT_EQ(arrowSprite(arrow), "GoRight");
    Manager::PauseGame(true);
    // Time spent paused does not count towards the hint's two seconds, so the arrow must outlast
    // these frames; the 2.05 s after resuming then use the timer up.
    frame(300);
    EXPECT_TRUE(shown(arrow));
    Manager::PauseGame(false);
    seconds(2.05);
    EXPECT_FALSE(shown(arrow));
}

TEST_F(MissionZones, ParkingSpotGoes) {
    startLevel(0, 0);
    engine::Collider& spot = zone("Parking");
    enter(spot);
    EXPECT_TRUE(spot.gameObject().destroyPending());
}

TEST_F(MissionZones, LevelFailOpensTheFailScreenAndStopsTheClock) {
    startLevel(0, 0);
    engine::GameObject& clockObject =
        eng.createObject("Clock", &game::GamePlayManager::instance()->gameObject());
    auto& clock = clockObject.addComponent<game::Clock>();
    engine::GameObject& holder = object("TrafficHolder");
    frame();
    seconds(3);
    enter(zone("LevelFail"));
    EXPECT_EQ(current(), "LevelFail(Clone)");
    // A cleared playfirst marks the clock as stopped, and the stored "Sec" must equal the three
    // seconds that ran before the failure.
    EXPECT_FALSE(clock.playfirst);
    EXPECT_EQ(prefs().getInt("Sec", -1), 3);
    EXPECT_TRUE(holder.destroyPending());
}

TEST_F(MissionZones, CutsceneZonePlaysOnlyOnLevels2And3AndEndCutsceneResumes) {
    std::string error;
    const game::TemplateRef cutscene(eng.content().loadTemplate("cutscene.json", error), "cutscene.json");
    for (int level : {0, 1, 2, 3}) {
        SCOPED_TRACE(level);
        const bool plays = level == 1 || level == 2;  // "Level_2", "Level_3"
        startLevel(0, level);
        // Given on all four levels, so where nothing plays the level is the reason and not a
        // missing cutscene.
        mission().cutscene = cutscene;
        game::GamePlayManager* play = game::GamePlayManager::instance().get();
        engine::GameObject& holder = object("TrafficHolder");
        play->TrafficHolder = engine::Ref<engine::GameObject>(&holder);
        // This flag is static and a round that plays leaves it true, so it has to be cleared
        // before the next one.
        game::CutSceneHandler::start = false;
        engine::Collider& trigger = zone("cutscene");
        // The car must be moving when the cutscene begins; otherwise the zero velocity expected
        // after EndCutscene would prove nothing.
        driveAt(43);
        const engine::Vec3 stoodAt = Manager::stageInstance()->transform().position();

        enter(trigger);
        EXPECT_EQ(trigger.gameObject().activeSelf(), !plays);
        EXPECT_EQ(game::CutSceneHandler::start, plays);
        EXPECT_EQ(eng.find("EndCut(Clone)") != nullptr, plays);
        EXPECT_EQ(play->gameObject().activeSelf(), !plays);
        EXPECT_EQ(holder.activeSelf(), !plays);
        EXPECT_EQ(Manager::stageInstance()->activeSelf(), !plays);

        // Zero tells the two outcomes apart: ending a cutscene that played sets the scale to 1.5,
        // while without one EndCutscene leaves it at 0.
        eng.setTimeScale(0);
        mission().EndCutscene();
        EXPECT_DOUBLE_EQ(eng.timeScale(), plays ? 1.5 : 0.0);
        EXPECT_TRUE(play->gameObject().activeSelf());
        EXPECT_TRUE(Manager::stageInstance()->activeSelf());
        EXPECT_TRUE(holder.activeSelf());
        // Handed back at rest where it stood, never rolling on at its old speed.
        if (plays) {
            EXPECT_EQ(carBody().velocity(), engine::Vec3(0.f));
            EXPECT_EQ(carBody().angularVelocity(), engine::Vec3(0.f));
            EXPECT_EQ(Manager::stageInstance()->transform().position(), stoodAt);
        }
        // Rounds without a cutscene still have the scale at 0 here, and time would stand still in
        // the next round.
        eng.setTimeScale(1.5);
        if (engine::GameObject* cut = eng.find("EndCut(Clone)")) eng.destroy(*cut);
        eng.destroy(holder);
    }
}

TEST_F(MissionZones, CutsceneZoneWithoutACutsceneHidesNothing) {
    // Nothing would hand the screen and the car back: they stay as they are.
    startLevel(0, 1);
    game::GamePlayManager* play = game::GamePlayManager::instance().get();
    engine::Collider& trigger = zone("cutscene");
    game::CutSceneHandler::start = false;
    enter(trigger);
    EXPECT_TRUE(play->gameObject().activeSelf());
    EXPECT_TRUE(Manager::stageInstance()->activeSelf());
    EXPECT_FALSE(game::CutSceneHandler::start);
}

TEST_F(MissionZones, FinishAreaShowsTheCarsParkingButtonOnlyBelow30Kmh) {
    startLevel(0, 0);
    game::GamePlayManager* play = game::GamePlayManager::instance().get();
    engine::Collider& finish = zone("Levelcomplete");
    // The limit of 30 km/h applies to bringing the button up, not to keeping it: 40 shows nothing,
    // 29 shows it, and 80 afterwards does not take it away.
    driveAt(40);
    stay(finish);
    EXPECT_FALSE(shown(play->Parking_btn));
    driveAt(29);
    stay(finish);
    EXPECT_TRUE(shown(play->Parking_btn));
    driveAt(80);  // speeding up inside keeps it
    stay(finish);
    EXPECT_TRUE(shown(play->Parking_btn));
    EXPECT_FALSE(shown(play->ChinookParking_btn));
    leave(finish);
    EXPECT_FALSE(shown(play->Parking_btn));
    // Leaving before the level is complete only hides the button; the zone remains, so the player
    // can drive back in.
    EXPECT_FALSE(finish.gameObject().destroyPending());

    // Once the level is complete, leaving removes the zone.
    play->parking_engaged = true;
    leave(finish);
    EXPECT_TRUE(finish.gameObject().destroyPending());
}

TEST_F(MissionZones, FinishAreaInTheChinookModeAndOnTheBike) {
    startLevel(1, 0);
    game::GamePlayManager* play = game::GamePlayManager::instance().get();
    engine::Collider& finish = zone("Levelcomplete");
    // Far above the car's limit of 30 km/h, yet both buttons must appear: the speed rule does not
    // hold in this mode.
    driveAt(120);
    stay(finish);
    EXPECT_TRUE(shown(play->ChinookParking_btn));
    EXPECT_TRUE(shown(play->Parking_btn));
    leave(finish);
    EXPECT_FALSE(shown(play->Parking_btn));
    // Away from the zone the helicopter cannot finish the level either.
    EXPECT_FALSE(shown(play->ChinookParking_btn));

    startLevel(0, 5);
    game::BikeGameManager* bike = game::BikeGameManager::instance().get();
    engine::Collider& bikeFinish = zone("Levelcomplete");
    stay(bikeFinish);
    EXPECT_TRUE(shown(bike->Parking_btn));
    leave(bikeFinish);
    EXPECT_FALSE(shown(bike->Parking_btn));
}

TEST_F(MissionZones, GateClosesWhileTheVehicleStaysInside) {
    startLevel(0, 4);
    engine::Collider& gate = zone("Gate");
    auto& animator = gate.gameObject().addComponent<engine::Animator>();
    // No enter call comes before this, so staying inside is enough by itself to set the animator's
    // "Close", and leaving clears it.
    stay(gate);
    EXPECT_TRUE(animator.getBool("Close"));
    leave(gate);
    EXPECT_FALSE(animator.getBool("Close"));
}

TEST_F(MissionZones, LeavingAFuelStationSwitchesTheParts) {
    startLevel(0, 8);
    giveParts();
    engine::Collider& station = zone("ReFuel");
    enter(station);
    stay(station);
    // Entering and staying must not switch anything; the second part appears only once the vehicle
    // leaves the station.
    EXPECT_TRUE(partShown(0));
    leave(station);
    EXPECT_TRUE(partShown(1));
}

TEST_F(MissionZones, UntaggedAndUnknownZonesDoNothing) {
    startLevel(0, 0);
    giveParts();
    // The lower-case "badge" shows that tags are matched by exact case: it must neither vanish nor
    // raise the checkpoint count, which is still 0 at the end.
    for (const char* tag : {"Untagged", "badge", "Player"}) {
        engine::Collider& z = zone(tag);
        enter(z);
        stay(z);
        leave(z);
        EXPECT_TRUE(z.gameObject().activeSelf());
        EXPECT_FALSE(z.gameObject().destroyPending());
    }
    EXPECT_TRUE(partShown(0));
    EXPECT_EQ(prefs().getInt("checkpoint", -1), 0);
}

}  // namespace
}  // namespace gametest
