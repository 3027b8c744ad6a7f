// Each engine holds its own game: games built one after the other or side by side in one
// process never see each other's state, with nothing put back by hand in between.
#include "game/core/session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/core/manager.h"
#include "game/core/popup_screen.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/mission_handler.h"
#include "tests/game/core_fixture.h"

namespace gametest {
namespace {

using game::Manager;

// One booted game over the small test content.
struct Game {
    engine::Engine e{{CP_TEST_DATA "/game", ""}};
    Game() {
        app::registerEverything(e);
        e.types().add<ProbeScreen>("ProbeScreen");
        std::string error;
        auto cfg = e.content().loadAs<game::GlobalInfo>("config.json", error);
        EXPECT_TRUE(cfg) << error;
        engine::GameObject& o = e.createObject("GameManager");
        o.setActive(false);
        o.addComponent<Manager>().Manager_Config =
            engine::Asset<game::GlobalInfo>(std::make_shared<game::GlobalInfo>(*cfg), "config.json");
        o.setActive(true);
        frame();
    }
    // Starts ground level `index` with the car screen shown.
    void play(int index) {
        e.prefs().setInt("Mode", 0);
        e.prefs().setInt("Level_Number", index);
        Manager::PreLoadAssets();
        Manager::StartGamePlayScreen();
        frame();
    }
    void frame() { e.step(1.0 / 60); }
    const game::ManagerState& state() const { return e.findService<game::Session>()->state.manager; }
};

// The game state the live session shows, as one string a test compares.
std::string seen() {
    game::PopupScreen* screen = Manager::currentScreen().get();
    engine::GameObject* vehicle = Manager::stageInstance().get();
    return "level " + std::to_string(Manager::Index()) + ", screen " +
           (screen ? screen->gameObject().name() : "none") + ", vehicle " +
           (vehicle ? vehicle->name() : "none") + (Manager::GamePlayManager() ? ", playing" : "") +
           (Manager::Mission() ? ", mission" : "");
}

TEST(Session, GamesOneAfterTheOtherStartFromNothing) {
    std::string first;
    {
        Game a;
        a.play(2);
        first = seen();
        EXPECT_EQ(first, "level 2, screen none, vehicle Car0(Clone), playing, mission");
    }
    // Nothing of the gone game is reachable, before the next boots and after.
    EXPECT_EQ(seen(), "level 0, screen none, vehicle none");
    EXPECT_EQ(Manager::engineOrNull(), nullptr);
    Game b;
    EXPECT_EQ(seen(), "level 0, screen MainMenu(Clone), vehicle none");
    EXPECT_EQ(Manager::engineOrNull(), &b.e);
}

TEST(Session, GamesSideBySideKeepTheirOwnState) {
    Game a;
    Game b;
    EXPECT_NE(a.e.findService<game::Session>(), b.e.findService<game::Session>());
    a.frame();
    a.play(2);
    const std::string playing = "level 2, screen none, vehicle Car0(Clone), playing, mission";
    const std::string menu = "level 0, screen MainMenu(Clone), vehicle none";
    // Frames interleaved: each engine's frame (and what runs between it and the next) sees its own game.
    for (int i = 0; i < 3; ++i) {
        b.frame();
        EXPECT_EQ(seen(), menu);
        EXPECT_EQ(Manager::engineOrNull(), &b.e);
        a.frame();
        EXPECT_EQ(seen(), playing);
        EXPECT_EQ(Manager::engineOrNull(), &a.e);
    }
    // Pausing one game stops that engine only.
    Manager::PauseGame(true);
    EXPECT_EQ(a.e.timeScale(), 0);
    EXPECT_GT(b.e.timeScale(), 0);
    // The other classes' shared names belong to their game too.
    EXPECT_TRUE(game::GamePlayManager::instance());
    b.frame();
    EXPECT_FALSE(game::GamePlayManager::instance());
    EXPECT_EQ(a.state().index, 2);
    EXPECT_EQ(b.state().index, 0);
    EXPECT_TRUE(a.state().stageInstance);
    EXPECT_FALSE(b.state().stageInstance);

    // The second game outlives the first and keeps its own state.
    { Game c; }
    b.frame();
    EXPECT_EQ(seen(), menu);
}

}  // namespace
}  // namespace gametest
