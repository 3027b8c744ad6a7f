// The level-end screens (congratulations, level complete, level fail) and the mid-level
// cutscenes, on the real content.
#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/input/input.h"
#include "engine/ui/graphics.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/ui_system.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/mission_handler.h"
#include "game/presentation/cutscene_level_handler.h"
#include "game/presentation/level_cutscene_play.h"
#include "game/screens/congratulations_handler.h"
#include "game/screens/level_complete_handler.h"
#include "game/screens/level_fail_handler.h"
#include "game/screens/loading_game_handler.h"
#include "game/services/analytics.h"
#include "tests/game/menu_fixture.h"

namespace {

namespace keys = game::keys;
using game::Manager;

// The three stored numbers that decide which level an end screen talks about. Mode 0 reads the
// ground counter and mode 1 the chinook counter; the tests use 7 as a mode that reads neither.
// Both counters start from zero, so a stored 4 appears on screen as "LEVEL 5".
struct Stored {
    int mode = 0;
    int ground = 0;   // "Level_Number"
    int chinook = 0;  // "Level_Numb"
};

// Writes the mode and both counters before the scene loads, so the booted game finds them as if
// left by an earlier run. The extra callback runs last and can therefore add keys or override
// these three.
menutest::Game withLevel(const Stored& s, const std::function<void(engine::PrefStore&)>& more = {}) {
    return menutest::Game([&](engine::PrefStore& p) {
        p.setInt(keys::Mode, s.mode);
        p.setInt(keys::LevelNumber, s.ground);
        p.setInt(keys::LevelNumb, s.chinook);
        if (more) more(p);
    });
}

// Puts a screen up and returns it as T. The result is null when the current screen is of another
// type, so callers assert on it before they read its fields.
template <class T>
T* show(menutest::Game& g, const game::TemplateRef& screen) {
    Manager::ShowScreen(screen);
    g.frames(1);  // its set-up runs at its start
    return g.current<T>();
}

// The next level is worked out from the counter of the level just played, not from LevelUnlock: a
// stored 2 with 7 unlocked becomes 3, not 7 or 8. Levels run from 0 to 9, so 9 goes back to 0.
TEST(LevelEndScreens, NextLevelFollowsTheLevelJustPlayedAndWrapsAfterTheTenth) {
    struct Case {
        const char* what;
        Stored before;
        int unlocked;
        Stored after;
    } cases[] = {
        {"ground 9 wraps to the first", {0, 9, 3}, 9, {0, 0, 3}},
        {"an old ground level goes one on, not to the highest open", {0, 2, 0}, 7, {0, 3, 0}},
        {"Chinook mode moves only its own key", {1, 6, 4}, 0, {1, 6, 5}},
        {"Chinook 9 wraps too", {1, 0, 9}, 0, {1, 0, 0}},
        {"another mode writes no key", {7, 2, 2}, 0, {7, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row boots its own game, so a counter written by one row can't leak into the next.
        menutest::Game g =
            withLevel(c.before, [&](engine::PrefStore& p) { p.setInt(keys::LevelUnlock, c.unlocked); });
        auto* screen = show<game::LevelCompleteHandler>(g, Manager::config()->gameGUI.LevelCompleteScreen);
        ASSERT_NE(screen, nullptr);
        // Music already plays after boot. Stopping it here is what makes the later check prove
        // that GoToNextLevel started it again.
        Manager::StopMusic();
        screen->GoToNextLevel();
        EXPECT_EQ(g.pref(keys::LevelNumber), c.after.ground);
        EXPECT_EQ(g.pref(keys::LevelNumb), c.after.chinook);
        EXPECT_TRUE(Manager::IsPlayingMusic()) << "the music comes back";
        g.frames(2);
        // Modes 0 and 1 must reach the loading screen with Manager::Index() equal to the counter
        // just written. For any other mode the test only requires that both counters stay as they
        // were.
        if (c.before.mode == 0 || c.before.mode == 1) {
            EXPECT_NE(g.current<game::LoadingGameHandler>(), nullptr) << "the level is built";
            EXPECT_EQ(Manager::Index(), c.before.mode == 1 ? c.after.chinook : c.after.ground);
        }
    }
}

// The time label joins minutes and seconds without padding, so 2 minutes 3 seconds reads "2 : 3"
// and not "2 : 03".
TEST(LevelEndScreens, CompleteScreenShowsCoinsAndTimeAsStored) {
    struct Case {
        int min, sec;
        const char* text;
    } cases[] = {{0, 42, "0 : 42"}, {2, 3, "2 : 3"}, {1, 5, "1 : 5"}, {0, 0, "0 : 0"}};
    for (const Case& c : cases) {
        // The level controller paid the 500 before the screens came: the label shows the sum.
        menutest::Game g = withLevel({0, 2, 0}, [&](engine::PrefStore& p) {
            p.setInt(keys::Min, c.min);
            p.setInt(keys::Sec, c.sec);
            p.setInt(keys::Coins, 1500 + 500);
        });
        auto* screen = show<game::LevelCompleteHandler>(g, Manager::config()->gameGUI.LevelCompleteScreen);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->TimeText->text, c.text);
        EXPECT_EQ(screen->CoinsText->text, "2000");
        // Ten more frames give a late payment the chance to show up. If the screen added the 500
        // again, the stored balance would be 2500 instead of 2000.
        g.frames(10);
        EXPECT_EQ(g.pref(keys::Coins), 2000) << "the screen pays nothing itself";
        const auto& events = g.e.service<game::Analytics>().events();
        // Must hold before events.back() is read, because back() on an empty container is
        // undefined. The last event has to be the one this screen sent when it opened.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, "LevelCompletePanel");
        EXPECT_EQ(events.back().status, "start");
    }
}

// Index is the stored counter and i is the number the player sees, one higher. With mode 1, ground
// 4 and chinook 8, Index is 8, i is 9 and the label is "LEVEL 9". In mode 7 both numbers stay 0
// and the label is left untouched.
TEST(LevelEndScreens, BothScreensLabelTheLevelOfTheStoredMode) {
    struct Case {
        Stored s;
        const char* label;
        int index, i;
    } cases[] = {
        {{0, 4, 8}, "LEVEL 5", 4, 5},
        {{1, 4, 8}, "LEVEL 9", 8, 9},  // the ground counter is not consulted
        {{0, 9, 0}, "LEVEL 10", 9, 10},
        {{7, 4, 8}, "LEVEL", 0, 0},  // the template's own text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        {
            // The inner block destroys this game before the fail screen's game boots, so one
            // engine at a time stands behind the static Manager.
            menutest::Game g = withLevel(c.s);
            auto* screen =
                show<game::LevelCompleteHandler>(g, Manager::config()->gameGUI.LevelCompleteScreen);
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->LevelNo->text, c.label);
            EXPECT_EQ(screen->Index, c.index);
            EXPECT_EQ(screen->i, c.i);
        }
        menutest::Game g = withLevel(c.s);
        auto* fail = show<game::LevelFailHandler>(g, Manager::config()->gameGUI.LevelFailScreen);
        ASSERT_NE(fail, nullptr);
        EXPECT_EQ(fail->LevelNo->text, c.label);
        EXPECT_EQ(fail->Index, c.index);
        EXPECT_EQ(fail->i, c.i);
    }
}

// Retrying leaves the stored counter alone, unlike GoToNextLevel: level 3 stays 3 and the loading
// screen builds it again.
TEST(LevelEndScreens, FailScreenRetriesTheSameLevelOrLeaves) {
    menutest::Game g = withLevel({0, 3, 0});
    auto* fail = show<game::LevelFailHandler>(g, Manager::config()->gameGUI.LevelFailScreen);
    ASSERT_NE(fail, nullptr);
    fail->SkipLevel();  // does nothing
    EXPECT_EQ(g.current<game::LevelFailHandler>(), fail);
    // Silenced first, so that the next check can only pass if ReStartLevel turns the music back
    // on.
    Manager::StopMusic();
    fail->ReStartLevel();
    EXPECT_TRUE(Manager::IsPlayingMusic());
    EXPECT_EQ(g.pref(keys::LevelNumber), 3) << "the same level";
    g.frames(2);
    EXPECT_NE(g.current<game::LoadingGameHandler>(), nullptr);
}

// Five seconds are counted in game time. After the first 2 frames, 4.8 s adds 288, which makes 290
// and is still short of 300; the last 0.3 s adds 18 and passes it. The paused stretch in between
// adds nothing.
TEST(LevelEndScreens, CongratulationsBurstConfettiAndHandOverAfterFiveGameSeconds) {
    menutest::Game g = withLevel({0, 1, 0});
    ASSERT_TRUE(Manager::IsPlayingMusic());
    engine::GameObject& mission = g.e.createObject("Level_2(Clone)");
    engine::GameObject& effect = g.e.createObject("Confetti", &mission);
    // Starts hidden, so finding it active later proves that the congratulations screen switched it
    // on.
    effect.setActive(false);
    mission.addComponent<game::MissionHandler>().confetti = engine::Ref<engine::GameObject>(&effect);
    // The mission has to be current before the screen starts, since the screen reaches the
    // confetti through it.
    Manager::Mission() = engine::Ref<game::MissionHandler>(mission.getComponent<game::MissionHandler>());
    Manager::StartCongratulationScreen();
    g.frames(2);
    ASSERT_NE(g.current<game::CongratulationsHandler>(), nullptr);
    EXPECT_TRUE(effect.activeSelf()) << "the mission's confetti shows";
    EXPECT_FALSE(Manager::IsPlayingMusic()) << "the music stops";
    // Adds up the live particles of every emitter found in the scene, so the check doesn't depend
    // on how the burst is divided among them.
    std::size_t confetti = 0;
    for (auto* fx : g.e.findObjectsOfType<engine::ParticleEmitter>()) confetti += fx->simulation().alive();
    EXPECT_GT(confetti, 100u) << "a real burst";

    // At time scale 0 the 600 frames still run, but game time stands still. A hand-over timed in
    // real seconds would fail here.
    g.e.setTimeScale(0);
    g.seconds(10);
    EXPECT_NE(g.current<game::CongratulationsHandler>(), nullptr) << "a pause holds the hand-over";
    g.e.setTimeScale(1);
    g.seconds(4.8);
    EXPECT_NE(g.current<game::CongratulationsHandler>(), nullptr);
    g.seconds(0.3);
    EXPECT_NE(g.current<game::LevelCompleteHandler>(), nullptr);
    EXPECT_FALSE(Manager::IsPlayingMusic()) << "until a button leaves the screen";
}

// The mission's EndCutscene brings the hidden vehicle back: that is how a test sees the
// cutscene hand back.
bool handedBack() {
    // An empty stage reference counts as not handed back, so this can be called without a null
    // check.
    engine::GameObject* vehicle = Manager::stageInstance().get();
    return vehicle && vehicle->activeSelf();
}

// Sets the stage for a cutscene as a level would: a hidden vehicle as the stage instance, a
// current mission if asked for, then the cutscene built from its template. The vehicle and mission
// are in place before the cutscene exists, so it finds them from its first frame.
engine::GameObject& playCutscene(menutest::Game& g, const char* path, bool withMission) {
    engine::GameObject& vehicle = g.e.createObject("Vehicle");
    vehicle.setActive(false);
    Manager::stageInstance() = engine::Ref<engine::GameObject>(&vehicle);
    if (withMission) {
        auto& m = g.e.createObject("Level_3(Clone)").addComponent<game::MissionHandler>();
        Manager::Mission() = engine::Ref<game::MissionHandler>(&m);
    }
    std::string error;
    auto t = g.e.content().loadTemplate(path, error);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't be
    // used in a function that returns a reference.
    EXPECT_TRUE(t) << error;
    return g.e.instantiate(*t);
}

// Follows the question cutscene from start to end: full speed, time stopped at the question, a
// tap, then a countdown of destroyTimer seconds that begins at the choice. The question appears
// between about 7.4 and 7.6 seconds in.
TEST(Cutscenes, QuestionStopsGameTimeUntilAChoiceThenTheCutsceneEnds) {
    menutest::Game g;
    engine::GameObject& root = playCutscene(g, "templates/cutscenes/level3_cutscene.json", true);
    // This reference turns false once the object is destroyed, so the test can see the end without
    // touching a dead object. The plain pointer below must not be read after that.
    engine::Ref<engine::GameObject> alive(&root);
    auto* play = root.getComponent<game::LevelCutscenePlay>();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->WhatHappens);
    // An odd speed left over from play. The cutscene has to set it to 1 itself, which a start
    // value of 1 would not show.
    g.e.setTimeScale(0.5);
    g.frames(1);
    EXPECT_EQ(g.e.timeScale(), 1) << "the cutscene runs at full speed";
    g.seconds(7.4);
    EXPECT_EQ(g.e.timeScale(), 1);
    EXPECT_FALSE(play->WhatHappens->activeSelf());
    g.seconds(0.2);
    EXPECT_EQ(g.e.timeScale(), 0);
    EXPECT_TRUE(play->WhatHappens->activeSelf()) << "the question";
    g.seconds(30);
    EXPECT_EQ(g.e.timeScale(), 0) << "held until a choice";
    EXPECT_TRUE(alive);
    // A player's tap on a choice, through the cutscene's own surface.
    engine::GameObject* choice = play->WhatHappens->findChild("Window/Spill");
    ASSERT_NE(choice, nullptr);
    auto& ui = g.e.service<engine::UiSystem>();
    // The layout must be current before the node's rectangle is turned into screen coordinates, or
    // the tap could land beside the button that has only just appeared.
    ui.updateLayout();
    const auto* node = ui.nodeOf(*choice);
    ASSERT_NE(node, nullptr);
    const engine::Vec2 at = ui.toScreen(node->world).center();
    // Down and up are queued at the same point ahead of a single frame, so that one frame handles
    // the whole tap.
    g.e.service<engine::Input>().queuePointer(engine::PointerAction::Down, at);
    g.e.service<engine::Input>().queuePointer(engine::PointerAction::Up, at);
    g.frames(1);
    EXPECT_EQ(g.e.timeScale(), 1);
    EXPECT_FALSE(play->WhatHappens->activeSelf());
    // Checks six frames before and then six frames after destroyTimer runs out, which allows for
    // rounding to whole frames.
    g.seconds(play->destroyTimer - 0.1);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(handedBack());
    g.seconds(0.2);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(handedBack()) << "play resumes through the mission";
}

// The hand-back must happen however the cutscene ends, by its timer or by being destroyed. It goes
// through the mission's EndCutscene, so in the row without a mission the cutscene still ends but
// the vehicle stays hidden.
TEST(Cutscenes, EveryWayOutHandsBackToTheMissionIfThereIsOne) {
    struct Case {
        const char* what;
        const char* path;
        bool byTimer;  // else destroyed from outside after a second
        bool withMission;
        bool handsBack;
    } cases[] = {
        {"its own timer, in real time", "templates/cutscenes/level2_cutscene.json", true, true, true},
        {"the level left under it", "templates/cutscenes/level2_cutscene.json", false, true, true},
        {"the question cutscene left under it", "templates/cutscenes/level3_cutscene.json", false, true,
         true},
        {"no mission current", "templates/cutscenes/level2_cutscene.json", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menutest::Game g;
        engine::GameObject& root = playCutscene(g, c.path, c.withMission);
        engine::Ref<engine::GameObject> alive(&root);
        g.frames(1);
        g.e.setTimeScale(0);  // a timer in real time runs on
        if (c.byTimer) {
            auto* h = root.getComponent<game::CutsceneLevelHandler>();
            ASSERT_NE(h, nullptr);
            g.seconds(h->destroyTimer - 0.1);
            EXPECT_TRUE(alive);
            g.seconds(0.2);
        } else {
            g.seconds(1);
            // The following frame lets the destruction take effect before the reference is
            // checked.
            g.e.destroy(root);
            g.frames(1);
        }
        EXPECT_FALSE(alive);
        EXPECT_EQ(handedBack(), c.handsBack);
    }
}

}  // namespace
