// Pausing: the rules of PauseGame and its event, the pause screen of each play screen, the
// hand-over from a car play screen to a bike one, and the pause on focus loss.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/focus_pause.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/game_play_manager.h"
#include "game/services/analytics.h"
#include "tests/game/core_fixture.h"

namespace gametest {
namespace {

using game::Manager;

// Kept at namespace scope because the event is given a plain function, which cannot carry state of
// its own. SetUp empties it so that one test does not see the calls of another.
std::vector<bool> raised;
void record(bool paused) {
    raised.push_back(paused);
}

// SetUp boots the game and selects mode 0, level 0. Each test then chooses its play screen with
// startCar or startBike, or starts without one.
class PausePlay : public CoreFixture {
  protected:
    void SetUp() override {
        raised.clear();
        boot();
        prefs().setInt("Mode", 0);
        prefs().setInt("Level_Number", 0);
    }
    void startCar() {
        // The assets are loaded before the play screen is started, and the frame afterwards lets
        // the new objects do their first update before a test looks at them.
        Manager::PreLoadAssets();
        Manager::StartGamePlayScreen();
        frame();
    }
    void startBike() {
        // Replaces the level 0 stored by SetUp. It must come before PreLoadAssets, which builds
        // the stage for the stored level.
        prefs().setInt("Level_Number", 5);
        Manager::PreLoadAssets();
        Manager::StartBikeController();
        frame();
    }
    // Destroyed objects stay in the engine's list until a later frame, so those waiting for
    // destruction are skipped. This lets a test read 0 straight after a resume, with no frame in
    // between.
    int pauseScreens() {
        int n = 0;
        for (engine::GameObject* o : eng.allObjects())
            if (o->name() == "Pause(Clone)" && !o->destroyPending()) ++n;
        return n;
    }
    std::vector<std::string> analytics() {
        std::vector<std::string> out;
        for (const auto& e : eng.service<game::Analytics>().events()) out.push_back(e.status + " " + e.name);
        return out;
    }
};

TEST_F(PausePlay, PauseTwiceRaisesOnceAndResumeAlwaysRaises) {
    Manager::OnGamePaused().add(&record);
    Manager::PauseGame(true);
    Manager::PauseGame(true);
    EXPECT_DOUBLE_EQ(eng.timeScale(), 0.0);
    EXPECT_EQ(raised, std::vector<bool>{true});
    Manager::PauseGame(false);
    // The running time scale is 1.5, not 1, so a resume has to bring back that value.
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
    Manager::PauseGame(false);  // while running: raised all the same
    EXPECT_EQ(raised, (std::vector<bool>{true, false, false}));
    // Subscribing twice calls twice; removing takes the latest entry.
    Manager::OnGamePaused().add(&record);
    Manager::PauseGame(true);
    // Three calls were recorded before this pause, and record is now subscribed twice, so one
    // pause adds two: 3 + 2 = 5.
    EXPECT_EQ(raised.size(), 5u);
    Manager::OnGamePaused().remove(&record);
    Manager::OnGamePaused().remove(&record);
    // Only two entries existed, so this third removal finds none and must do no harm. The resume
    // that follows then leaves the count at 5.
    Manager::OnGamePaused().remove(&record);
    Manager::PauseGame(false);
    EXPECT_EQ(raised.size(), 5u);
}

TEST_F(PausePlay, CarLevelShowsThePauseScreenOverItAndResumeRemovesIt) {
    startCar();
    game::GamePlayManager* play = Manager::GamePlayManager().get();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(game::GamePlayManager::instance().get(), play);
    // The shared UI is transparent while the level is played. The pause screen hangs under the UI
    // root, so pausing has to raise this to 1 for it to be seen.
    EXPECT_EQ(Manager::uiOpacity(), 0.f);
    EXPECT_EQ(play->gameObject().parent(), nullptr);  // a top-level object
    // Taken before the pause to show that the car screen leaves the current screen as it was. The
    // bike screen replaces it, as its own test checks.
    const engine::Ref<game::PopupScreen> before = Manager::currentScreen();

    play->GamePaused();
    EXPECT_DOUBLE_EQ(eng.timeScale(), 0.0);
    ASSERT_TRUE(play->pause);
    EXPECT_EQ(play->pause->gameObject().parent(), Manager::uiRoot());
    EXPECT_EQ(dynamic_cast<ProbeScreen*>(play->pause.get())->shows, 1);
    EXPECT_EQ(Manager::uiOpacity(), 1.f);
    EXPECT_EQ(Manager::currentScreen(), before);  // the car screen does not make it current

    play->GamePaused();  // again: no second pause screen, but the click and the event count
    EXPECT_EQ(pauseScreens(), 1);
    // The first entry comes from starting the play screen. Each GamePaused call adds one "start
    // PausedGame", even when the game is already paused.
    EXPECT_EQ(analytics(), (std::vector<std::string>{"complete VehicleGamePlayScene", "start PausedGame",
                                                     "start PausedGame"}));

    Manager::PauseGame(false);
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
    EXPECT_EQ(pauseScreens(), 0);
    // The resume only marks the pause screen for destruction, so it is no longer counted, but the
    // reference to it is expected to be empty only after a frame has run.
    frame();
    EXPECT_FALSE(play->pause);
}

TEST_F(PausePlay, BikeLevelPauseScreenBecomesTheCurrentScreen) {
    startBike();
    game::BikeGameManager* bike = Manager::BikeGameManager().get();
    ASSERT_NE(bike, nullptr);
    bike->GamePaused();
    EXPECT_DOUBLE_EQ(eng.timeScale(), 0.0);
    ASSERT_TRUE(bike->pause);
    EXPECT_EQ(Manager::currentScreen(), bike->pause);
    EXPECT_EQ(bike->pause->gameObject().parent(), Manager::uiRoot());
    EXPECT_TRUE(eng.log().contains("Game is Paused", engine::LogLevel::Info));
    // Resuming through the bike screen adds "start ResumeGame" to the analytics, whereas the car
    // test, which resumes with PauseGame(false), goes through no such call.
    bike->ResumeGame();
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
    EXPECT_EQ(pauseScreens(), 0);
    EXPECT_EQ(analytics(), (std::vector<std::string>{"complete BikeGamePlayScene", "start PausedGame",
                                                     "start ResumeGame"}));
}

TEST_F(PausePlay, MissingPauseTemplatePausesWithNothingShown) {
    // Emptied before the level starts. The pause must not depend on its screen: time still stops,
    // and the UI stays transparent because there is nothing to show on it.
    Manager::config()->gameGUI.pauseScreen = {};
    startCar();
    Manager::GamePlayManager()->GamePaused();
    EXPECT_DOUBLE_EQ(eng.timeScale(), 0.0);
    EXPECT_EQ(pauseScreens(), 0);
    EXPECT_EQ(Manager::uiOpacity(), 0.f);
}

TEST_F(PausePlay, BikeControllerOverARunningCarPlayScreen) {
    startCar();
    // Held as references, not raw pointers, because the test asks about the car screen after it
    // has been destroyed. It counts as gone at once, while the reference itself turns empty only
    // after the next frame.
    const engine::Ref<game::GamePlayManager> car = Manager::GamePlayManager();
    const engine::Ref<engine::GameObject> camera = Manager::Camera();
    // Counted while the car screen is subscribed. The same number after the switch means that one
    // handler left and one joined.
    const std::size_t handlers = Manager::OnGamePaused().size();

    Manager::StartBikeController();
    EXPECT_TRUE(gone(car));
    EXPECT_FALSE(Manager::GamePlayManager());
    EXPECT_EQ(Manager::Camera(), camera);  // no plain camera made over the bike's own
    ASSERT_TRUE(Manager::BikeGameManager());
    EXPECT_EQ(Manager::uiOpacity(), 0.f);
    frame();
    EXPECT_FALSE(car);
    // The destroyed car screen left the event; only the bike screen answers a pause.
    EXPECT_EQ(Manager::OnGamePaused().size(), handlers);
    // Called directly, not through a play screen, so the single pause screen that appears was made
    // by a handler of the event.
    Manager::PauseGame(true);
    EXPECT_EQ(pauseScreens(), 1);
    EXPECT_EQ(Manager::currentScreen(), Manager::BikeGameManager()->pause);

    // The main menu from the pause screen ends the pause without a resume.
    Manager::StartMainMenu();
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
    EXPECT_FALSE(Manager::BikeGameManager());
    EXPECT_EQ(nameOf(Manager::Camera().get()), "SimpleCam(Clone)");
}

TEST_F(PausePlay, PlayScreenTemplatesMissing) {
    Manager::config()->gameGUI.gamePlayManager = {};
    Manager::config()->gameGUI.bikeGamePlayManager = {};
    Manager::config()->gameGUI.congratulationsScreen = {};
    Manager::StartGamePlayScreen();
    EXPECT_TRUE(loggedError(
        "Screen GUI not found! Make sure you have set the blueprint correctly in the Global Editor"));
    Manager::StartBikeController();
    EXPECT_TRUE(loggedError(
        "Battle GUI not found! Make sure you have set the blueprint correctly in the Global Editor"));
    Manager::StartCongratulationScreen();
    EXPECT_TRUE(loggedError(
        "Congo Screen not found! Make sure you have set the blueprint correctly in the Global Editor"));
    EXPECT_FALSE(Manager::GamePlayManager() || Manager::BikeGameManager());
    // With no play screen made, nothing turned the shared UI transparent, so it remains visible.
    EXPECT_EQ(Manager::uiOpacity(), 1.f);
}

TEST_F(PausePlay, FocusLossPausesOnlyALevelBeingPlayed) {
    Manager::OnGamePaused().add(&record);
    frame();
    // Each case where nothing should happen is checked by the time scale staying at its running
    // value of 1.5.
    game::onApplicationFocusLost(eng);  // main menu
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);

    Manager::PreLoadAssets();
    frame();
    game::onApplicationFocusLost(eng);  // loading screen
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);

    Manager::StartGamePlayScreen();
    frame();
    // Starting the level leaves analytics entries. Both lists are emptied so that what they hold
    // afterwards comes from the focus loss alone.
    eng.service<game::Analytics>().clear();
    raised.clear();
    game::onApplicationFocusLost(eng);
    EXPECT_DOUBLE_EQ(eng.timeScale(), 0.0);
    EXPECT_EQ(pauseScreens(), 1);
    EXPECT_TRUE(eng.service<game::Analytics>().events().empty());  // no click, no event, no ad
    game::onApplicationFocusLost(eng);                             // already paused: nothing more
    EXPECT_EQ(raised, std::vector<bool>{true});

    Manager::PauseGame(false);
    Manager::StartCongratulationScreen();  // a result screen over the running level
    frame();
    game::onApplicationFocusLost(eng);
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);

    // The result screen is taken away first, so that the inactive play screen is the only thing
    // left that can hold back the pause.
    Manager::HideScreen(Manager::currentScreen());
    frame();
    Manager::GamePlayManager()->gameObject().setActive(false);  // an end cutscene plays
    game::onApplicationFocusLost(eng);
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
}

}  // namespace
}  // namespace gametest
