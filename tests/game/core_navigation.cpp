// Screen moves: which end the running level, the message of each empty template, the level
// selection by mode, HideScreen, the garage scene and the outside links.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/gameplay/game_play_manager.h"
#include "tests/game/core_fixture.h"

namespace gametest {
namespace {

using game::Manager;

// Both table tests run every row: one reads endsLevel and shown, the other blanks the template
// named by screen and looks for message in the log. A new start call is covered by both once it
// has a row here.
struct Move {
    const char* name;
    void (*run)();
    bool endsLevel;
    // A pointer to member, not a template: the tests apply it to the live config, so the slot
    // itself can be emptied and put back.
    game::TemplateRef game::GameGUI::*screen;
    const char* shown;
    // Only the first part of the logged text; kHint supplies the rest, as in "Settings Screen not
    // found! Make sure ...".
    const char* message;
};

// The objective and garage screens are the two rows that leave the level alive; the other seven
// end it.
const Move kMoves[] = {
    {"StartMainMenu", &Manager::StartMainMenu, true, &game::GameGUI::mainMenuScreen, "MainMenu(Clone)",
     "Main Menu Screen"},
    {"StartModeSelectionScreen", &Manager::StartModeSelectionScreen, true, &game::GameGUI::modeSelectScreen,
     "ModeSelect(Clone)", "Mode Selection Screen"},
    {"StartSettings", &Manager::StartSettings, true, &game::GameGUI::settings, "Settings(Clone)",
     "Settings Screen"},
    {"StartDailyReward", &Manager::StartDailyReward, true, &game::GameGUI::DailyRewardScreen,
     "DailyReward(Clone)", "Daily Reward Screen"},
    {"StartLoadingGameScreen", &Manager::StartLoadingGameScreen, true, &game::GameGUI::LoadingScreen,
     "Loading(Clone)", "Loading Screen"},
    {"StartObjectScreen", &Manager::StartObjectScreen, false, &game::GameGUI::ObjectiveScreen,
     "Objectives(Clone)", "Objective Screen"},
    {"StartGarageScreen", &Manager::StartGarageScreen, false, &game::GameGUI::GarageHandlerScreen,
     "Garage(Clone)", "Garage Screen"},
    {"StartLevelCompleteScreen", &Manager::StartLevelCompleteScreen, true,
     &game::GameGUI::LevelCompleteScreen, "LevelComplete(Clone)", "Level complete Screen"},
    {"StartLevelFailScreen", &Manager::StartLevelFailScreen, true, &game::GameGUI::LevelFailScreen,
     "LevelFail(Clone)", "Level Fail Screen"},
};

// Starts with a space because it is joined directly to the screen's message.
constexpr const char* kHint =
    " not found! Make sure you have set the blueprint correctly in the Global Editor";

class CoreNavigation : public CoreFixture {
  protected:
    // A running car level with its play screen, paused, so an ended level shows in every part.
    void runLevel() {
        Manager::PreLoadAssets();
        Manager::StartGamePlayScreen();
        frame();
        // Pausing puts the time scale at 0, so the checks after a move can tell a level that was
        // ended (1.5) from one left paused (0.0).
        Manager::PauseGame(true);
    }
};

TEST_F(CoreNavigation, EachMoveShowsItsScreenAndEndsTheLevelOnlyWhereItShould) {
    boot();
    frame();
    for (const Move& m : kMoves) {
        SCOPED_TRACE(m.name);
        runLevel();
        // The refs are taken before the move, because afterwards the Manager may no longer hand
        // out the level's objects, and gone() needs something to ask about.
        const engine::Ref<engine::GameObject> root = Manager::gameEngine();
        const engine::Ref<game::GamePlayManager> play = Manager::GamePlayManager();
        ASSERT_TRUE(root && play);
        engine::Ref<game::PopupScreen> before = Manager::currentScreen();
        m.run();
        EXPECT_EQ(current(), m.shown);
        EXPECT_EQ(Manager::currentScreen()->gameObject().parent(), Manager::uiRoot());
        EXPECT_EQ(Manager::uiOpacity(), 1.f);
        EXPECT_TRUE(gone(before));  // the previous screen is hidden
        if (m.endsLevel) {
            EXPECT_TRUE(gone(root));
            EXPECT_TRUE(gone(play));
            EXPECT_FALSE(Manager::GamePlayManager());
            EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);  // and unpaused
        } else {
            EXPECT_FALSE(gone(root));
            EXPECT_FALSE(gone(play));
            EXPECT_DOUBLE_EQ(eng.timeScale(), 0.0);
            // The two moves that keep the level need it ended by hand, or the next row's
            // runLevel() would start on top of it.
            Manager::EndGame();
        }
        frame();
    }
}

TEST_F(CoreNavigation, EmptyTemplateLogsItsMessageAndLeavesNoScreen) {
    boot();
    for (const Move& m : kMoves) {
        SCOPED_TRACE(m.name);
        // Puts up a screen for the move to hide. It has to come before the slot is emptied, since
        // one row empties the settings template itself.
        Manager::StartSettings();
        engine::Ref<game::PopupScreen> before = Manager::currentScreen();
        ASSERT_TRUE(before);
        // The copy is put back at the end of the row. Without that, the settings row would leave
        // StartSettings with no template for the rows after it.
        game::TemplateRef kept = Manager::config()->gameGUI.*m.screen;
        Manager::config()->gameGUI.*m.screen = {};
        // Drops what earlier rows logged, so the message found below comes from this move.
        eng.log().clearHistory();
        m.run();
        EXPECT_TRUE(loggedError(std::string(m.message) + kHint));
        EXPECT_TRUE(gone(before));
        EXPECT_EQ(Manager::currentScreen(), before);  // still names the hidden screen
        // currentScreen() keeps naming the hidden screen until a frame has passed; only then does
        // current() report none.
        frame();
        EXPECT_EQ(current(), "none");
        Manager::config()->gameGUI.*m.screen = kept;
    }
}

TEST_F(CoreNavigation, LevelSelectionByMode) {
    boot();
    struct Case {
        int mode;
        const char* shown;
    };
    // Mode 2 must stay last: the history is cleared at the start of each pass, so the check after
    // the loop sees only what the last mode logged.
    for (const Case& c :
         {Case{1, "ChinockLevelSelection(Clone)"}, Case{0, "LevelSelection(Clone)"}, Case{2, "none"}}) {
        SCOPED_TRACE(c.mode);
        engine::Ref<game::PopupScreen> before = Manager::currentScreen();
        eng.log().clearHistory();
        Manager::StartLevelSelection(c.mode);
        // The mode is stored even when it has no screen, as with 2. The default of -1 matches no
        // case, so a missing key fails.
        EXPECT_EQ(prefs().getInt("Mode", -1), c.mode);
        EXPECT_TRUE(gone(before));
        frame();
        EXPECT_EQ(current(), c.shown);
    }
    // Another mode shows nothing and logs nothing.
    EXPECT_TRUE(eng.log().history().empty());

    // Emptied before booting again, so that mode 1 now has no template to show and must log the
    // error instead.
    cfg.gameGUI.chinocklevelSelectionScreen = {};
    boot();
    Manager::StartLevelSelection(1);
    EXPECT_TRUE(loggedError(std::string("Level Selection Screen") + kHint));
}

TEST_F(CoreNavigation, HideScreenTwiceHidesOnceAndKeepsTheCurrentScreen) {
    boot();
    engine::Ref<game::PopupScreen> menu = Manager::currentScreen();
    // The cast gives access to the hide and show counters. The pointer does not keep the screen
    // alive, so they are read before the frame that removes it.
    auto* probe = dynamic_cast<ProbeScreen*>(menu.get());
    ASSERT_NE(probe, nullptr);
    Manager::HideScreen(menu);
    Manager::HideScreen(menu);  // destruction pending: same frame
    EXPECT_EQ(probe->hides, 1);
    EXPECT_EQ(probe->shows, 0);  // ShowScreen never calls OnShow
    EXPECT_EQ(Manager::currentScreen(), menu);
    frame();
    Manager::HideScreen(menu);  // now gone
    // An empty ref must be accepted as quietly as one whose screen is already destroyed.
    Manager::HideScreen({});
    EXPECT_FALSE(Manager::currentScreen());

    // Opacity is set to 0 first, so the 1 seen below can only come from ShowScreen, which restores
    // it even when given no screen.
    Manager::setUiOpacity(0);
    Manager::ShowScreen({});
    EXPECT_EQ(Manager::uiOpacity(), 1.f);
}

TEST_F(CoreNavigation, GarageSceneAndOutsideLinks) {
    boot();
    Manager::LoadSceneAdditive();
    frame();
    const auto scenes = eng.loadedScenes();
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Garage changing"), scenes.end());
    Manager::UnLoadSceneAdditive();
    frame(2);
    const auto after = eng.loadedScenes();
    EXPECT_EQ(std::find(after.begin(), after.end(), "Garage changing"), after.end());

    Manager::OnRateUs();
    // lastOpened() holds just the latest address, so each link is checked before the next one is
    // opened.
    EXPECT_EQ(eng.app().lastOpened(), Manager::storePageAddress);
    Manager::Privacy();
    EXPECT_EQ(eng.app().lastOpened(), Manager::privacyPageAddress);
}

}  // namespace
}  // namespace gametest
