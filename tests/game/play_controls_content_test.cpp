// The real play screens: the stored "controls" picks the driving controls shown once the
// engine starts, on the car screen and on the bike screen alike.
#include <gtest/gtest.h>

#include <string>

#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/game_play_manager.h"
#include "packages/vehicles/mobile_controls.h"
#include "tests/game/menu_fixture.h"

namespace {

using game::Manager;

// Checks that the stored control choice decides which group of driving controls the player sees,
// for cars and bikes alike. Each case writes its preferences, builds a new game, loads the level,
// opens the matching play screen and starts the engine. The controls must be hidden before that
// start, and afterwards exactly one group must be active.
TEST(PlayScreenControls, StoredModeChoosesTheGroupShownAtEngineStart) {
    struct Case {
        int stored;
        int level;  // 0 a car, 5 a bike
        const char* shown;
    };
    const Case cases[] = {{0, 0, "TouchScreen"},   {1, 0, "Gyro"}, {2, 0, "SteeringWheel"},
                          {2, 5, "SteeringWheel"}, {1, 5, "Gyro"}, {0, 5, "TouchScreen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " at level " + std::to_string(c.level));
        menutest::Game g([&](engine::PrefStore& p) {
            p.setInt("policy", 1);
            p.setInt("Mode", 0);
            p.setInt("Level_Number", c.level);
            p.setInt("controls", c.stored);
        });
        Manager::PreLoadAssets();
        g.frames(1);
        if (c.level == 5)
            Manager::StartBikeController();
        else
            Manager::StartGamePlayScreen();
        g.frames(2);
        // The two managers are different types, so one side is cast to their common base to give
        // the conditional a single type.
        game::PlayScreen* play = c.level == 5 ? static_cast<game::PlayScreen*>(Manager::BikeGameManager.get())
                                              : Manager::GamePlayManager.get();
        ASSERT_NE(play, nullptr);
        engine::GameObject* controls = play->Controller.get();
        ASSERT_NE(controls, nullptr);
        EXPECT_FALSE(controls->activeSelf());
        if (auto* car = Manager::GamePlayManager.get()) car->startEngine();
        if (auto* bike = Manager::BikeGameManager.get()) bike->startEngine();
        EXPECT_TRUE(controls->activeSelf());
        engine::GameObject* canvas = controls->findChild("ControlsCanvas");
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(canvas->getComponent<vehicles::MobileControls>(), nullptr);
        // Names of all active groups are joined, so none gives an empty string and two give, say,
        // "TouchScreenGyro"; both fail the comparison.
        std::string shown;
        for (const char* group : {"TouchScreen", "Gyro", "SteeringWheel"})
            if (canvas->findChild(group)->activeInHierarchy()) shown += group;
        EXPECT_EQ(shown, c.shown);
        // The manager's statics outlive each game, so they are cleared before the next case builds
        // another.
        Manager::resetStatics();
    }
}

}  // namespace
