// The pause screen's ways out of a running level.
#include <gtest/gtest.h>

#include "game/core/progress_keys.h"
#include "game/gameplay/game_play_manager.h"
#include "game/screens/loading_game_handler.h"
#include "game/screens/main_menu_handler.h"
#include "game/screens/pause_handler.h"
#include "packages/traffic/traffic_manager.h"
#include "tests/game/menu_fixture.h"

namespace {

// A level running on its play screen, paused, with the pause screen up.
game::PauseHandler* pausedLevel(menutest::Game& g) {
    // The level has to be built before its play screen starts, and the pause needs a running play
    // screen beneath it.
    game::Manager::PreLoadAssets();
    g.frames(2);
    game::Manager::StartGamePlayScreen();
    g.frames(2);
    // ASSERT macros need a function returning void, so a failed start is reported as null and the
    // caller asserts on it.
    if (!game::Manager::GamePlayManager()) return nullptr;
    game::Manager::PauseGame(true);
    g.frames(2);
    return g.find<game::PauseHandler>();
}

TEST(Pause, RestartRebuildsTheLevelBehindTheLoadingScreenWithNoPauseLeft) {
    menutest::Game g([](engine::PrefStore& p) { p.setInt(game::keys::LevelNumber, 2); });
    game::PauseHandler* pause = pausedLevel(g);
    ASSERT_NE(pause, nullptr);
    // Confirms that time really stood still, so the later value of 1 is the work of the restart.
    EXPECT_EQ(g.e.timeScale(), 0);
    pause->RestartGame();
    g.frames(2);
    EXPECT_EQ(g.e.findObjectsOfType<game::PauseHandler>(true).size(), 0u);
    EXPECT_NE(g.current<game::LoadingGameHandler>(), nullptr);
    EXPECT_EQ(g.e.timeScale(), 1);
    // The restart builds the stored level 2 again and does not fall back to the first one.
    EXPECT_EQ(game::Manager::Index(), 2);
    EXPECT_TRUE(game::Manager::gameEngine()) << "the level was built again";
    // The old level's traffic went with it; the new level's stays.
    engine::GameObject* holder = g.e.find("TrafficHolder");
    ASSERT_NE(holder, nullptr);
    // A search by name would also find a leftover holder; being a child of the new level root
    // shows that this one belongs to the rebuilt level.
    EXPECT_TRUE(holder->isChildOf(*game::Manager::gameEngine()));
    // Exactly one manager means the old traffic is gone and the new level did not lose its own in
    // the cleanup.
    EXPECT_EQ(g.e.findObjectsOfType<traffic::TrafficManager>(true).size(), 1u);
}

TEST(Pause, MainMenuEndsTheLevelAndLeavesTheGameUnpaused) {
    menutest::Game g;
    game::PauseHandler* pause = pausedLevel(g);
    ASSERT_NE(pause, nullptr);
    // Without this check the null lookups at the end would also pass for a level that never had
    // traffic.
    ASSERT_NE(g.e.find("TrafficHolder"), nullptr) << "the level's map brings its traffic";
    pause->GoToMainMenu();
    g.frames(2);
    EXPECT_NE(g.current<game::MainMenuHandler>(), nullptr);
    EXPECT_EQ(g.e.timeScale(), 1);
    EXPECT_EQ(g.e.findObjectsOfType<game::PauseHandler>(true).size(), 0u);
    EXPECT_FALSE(game::Manager::GamePlayManager());
    EXPECT_FALSE(game::Manager::gameEngine());
    EXPECT_EQ(g.e.find("TrafficHolder"), nullptr);
    EXPECT_EQ(g.e.findObjectOfType<traffic::TrafficManager>(true), nullptr);
}

}  // namespace
