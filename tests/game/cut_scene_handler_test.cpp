// Start and end cutscenes: their timers in real and game time, their hand-backs, and their
// skip and question by keys and pad.
#include "game/presentation/cut_scene_handler.h"

#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/object.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/ui/menu_focus.h"
#include "game/core/menu_keys.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/mission_handler.h"
#include "game/presentation/level_cutscene_play.h"
#include "game/screens/congratulations_handler.h"
#include "game/screens/level_complete_handler.h"
#include "game/screens/objectives_handler.h"
#include "game/services/analytics.h"
#include "menu_fixture.h"
#include "packages/ads/ad_network.h"
#include "packages/ads/ad_views.h"

namespace {

using game::CutSceneHandler;
using game::Manager;

// A booted game at the main menu, ground level 3 stored, and a bare cutscene object: a handler
// and an inactive skip button, of the given kind.
struct CutsceneRun {
    // The lambda fills the preference store for the game being created. Being declared first, the
    // game exists before the references below and is destroyed after them.
    menutest::Game g{[](engine::PrefStore& p) {
        p.setInt(game::keys::Mode, 0);
        p.setInt(game::keys::LevelNumber, 2);
    }};
    engine::Ref<engine::GameObject> root, skip;
    CutSceneHandler* handler = nullptr;

    // The start flag is static and keeps its value from an earlier run, so each run sets it before
    // the first frame. The skip button begins inactive, which lets a test see the handler turn it
    // on.
    explicit CutsceneRun(bool startKind) {
        engine::GameObject& r = g.e.createObject("TestCutscene");
        engine::GameObject& s = g.e.createObject("Skip", &r);
        s.setActive(false);
        handler = &r.addComponent<CutSceneHandler>();
        handler->Skip = engine::Ref<engine::GameObject>(&s);
        root = engine::Ref<engine::GameObject>(&r);
        skip = engine::Ref<engine::GameObject>(&s);
        CutSceneHandler::start = startKind;
    }
    // Each start hand-back rebuilds the mission once.
    std::size_t missions() const { return g.e.findObjectsOfType<game::MissionHandler>(true).size(); }
    void seconds(double s) { g.seconds(s); }
};

TEST(CutSceneHandler, StartCutsceneEndsOnRealTimeAndSkipWaitsForGameTime) {
    for (double scale : {1.0, 0.0}) {
        SCOPED_TRACE(scale);
        CutsceneRun run(true);
        run.g.e.setTimeScale(scale);
        run.seconds(0.4);
        EXPECT_FALSE(run.skip->activeSelf());
        run.seconds(0.2);
        EXPECT_EQ(run.skip->activeSelf(), scale > 0) << "the skip button waits for game time";
        run.seconds(24.3);
        EXPECT_TRUE(run.root) << "still playing at 24.9 s";
        EXPECT_EQ(run.missions(), 0u);
        EXPECT_TRUE(CutSceneHandler::start);
        run.seconds(0.2);
        EXPECT_FALSE(run.root) << "gone after 25 real seconds";
        EXPECT_FALSE(CutSceneHandler::start);
        EXPECT_NE(run.g.current<game::ObjectivesHandler>(), nullptr);
        EXPECT_EQ(run.missions(), 1u) << "the mission is rebuilt";
        EXPECT_TRUE(Manager::stageInstance()) << "and the vehicle";
        run.seconds(30);
        EXPECT_EQ(run.missions(), 1u);
    }
}

TEST(CutSceneHandler, SkippingHandsBackOnceAndTheTimerNeverAfterwards) {
    struct Case {
        const char* what;
        bool startKind;
        double skipAt;  // seconds after the start; the end cutscene below is skipped after its timer
    } cases[] = {
        {"start cutscene", true, 1},
        {"end cutscene", false, 1},
        {"end cutscene skipped in its last 5 seconds", false, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CutsceneRun run(c.startKind);
        run.seconds(c.skipAt);
        // Skipping at 1 s requires the button to be up. At 27 s the 25 second timer has already
        // run out, so the button's state is not checked.
        ASSERT_TRUE(run.skip->activeSelf() || c.skipAt > 25);
        // Null when the skip comes at 1 s, but the screen already on display when it comes at 27
        // s. In that case the skip must leave the same object in place and not build another.
        auto* congratsBefore = run.g.current<game::CongratulationsHandler>();
        run.handler->DestroyImediately();
        run.handler->DestroyImediately();  // a double tap in one frame
        if (c.startKind) {
            EXPECT_NE(run.g.current<game::ObjectivesHandler>(), nullptr);
        } else {
            auto* congrats = run.g.current<game::CongratulationsHandler>();
            ASSERT_NE(congrats, nullptr);
            if (congratsBefore) {
                EXPECT_EQ(congrats, congratsBefore) << "not shown a second time";
            }
        }
        run.g.frames(1);
        EXPECT_FALSE(run.root);
        EXPECT_EQ(run.missions(), c.startKind ? 1u : 0u);
        // Long enough to pass both the 25 second timer and the 5 seconds after it, so a hand-back
        // left pending by the skip would show up here.
        run.seconds(30);
        EXPECT_EQ(run.missions(), c.startKind ? 1u : 0u);
        if (!c.startKind) {
            EXPECT_NE(run.g.current<game::LevelCompleteHandler>(), nullptr)
                << "the congratulations screen moved on and was not put up again";
        }
    }
}

TEST(CutSceneHandler, EndCutsceneShowsCongratulationsThenStaysFiveGameSeconds) {
    CutsceneRun run(false);
    // Stopping game time separates the two clocks: the first 25 seconds must run out regardless,
    // and the last 5 must not start counting yet.
    run.g.e.setTimeScale(0);
    run.seconds(24.9);
    EXPECT_EQ(run.g.current<game::CongratulationsHandler>(), nullptr);
    run.seconds(0.2);
    EXPECT_NE(run.g.current<game::CongratulationsHandler>(), nullptr) << "real time ran out";
    EXPECT_EQ(run.missions(), 0u) << "an end cutscene rebuilds nothing";
    // At scale 0 these ten seconds add no game time, so the object has to outlive them.
    run.seconds(10);
    EXPECT_TRUE(run.root) << "the last 5 seconds are game time";
    run.g.e.setTimeScale(1);
    // Game time now adds up to 4.9 and then 5.1 seconds, one on each side of the limit.
    run.seconds(4.9);
    EXPECT_TRUE(run.root);
    run.seconds(0.2);
    EXPECT_FALSE(run.root);
}

// The level set-up with the real content: a ground level with a start cutscene waits for it
// to build its mission and vehicle, and the loading screen hands over to it.
TEST(CutSceneHandler, LevelsWithAStartCutsceneAreBuiltAfterIt) {
    struct Case {
        int mode, index;
        bool start;
    } cases[] = {{0, 3, true}, {0, 7, true}, {0, 0, false}, {0, 4, false}, {1, 3, false}, {1, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", level " << c.index);
        menutest::Game g([&](engine::PrefStore& p) {
            p.setInt(game::keys::Mode, c.mode);
            p.setInt(game::keys::LevelNumber, c.mode == 0 ? c.index : 0);
            p.setInt(game::keys::LevelNumb, c.mode == 1 ? c.index : 0);
        });
        Manager::PreLoadAssets();
        g.frames(2);
        EXPECT_EQ(Manager::LevelStartCutScene() != nullptr, c.start);
        EXPECT_EQ(g.e.findObjectsOfType<game::MissionHandler>(true).size(), c.start ? 0u : 1u);
        EXPECT_EQ(static_cast<bool>(Manager::stageInstance()), !c.start);
        g.seconds(6.5);  // the loading screen's count and its last second
        auto* handler = g.find<CutSceneHandler>();
        ASSERT_EQ(handler != nullptr, c.start);
        if (!c.start) {
            EXPECT_NE(g.current<game::ObjectivesHandler>(), nullptr);
            continue;
        }
        EXPECT_TRUE(CutSceneHandler::start);
        EXPECT_EQ(Manager::currentScreen().get(), nullptr) << "the cutscene in place of the objectives";
        ASSERT_TRUE(handler->Skip);
        EXPECT_GT(handler->destroyTimer, CutSceneHandler::kSkipAfter);
        handler->DestroyImediately();
        g.frames(1);
        EXPECT_NE(g.current<game::ObjectivesHandler>(), nullptr);
        EXPECT_EQ(g.e.findObjectsOfType<game::MissionHandler>(true).size(), 1u);
        EXPECT_TRUE(Manager::stageInstance());
    }
}

// Every end cutscene of the content times itself and hides its skip button until it may show.
TEST(CutSceneHandler, EveryEndCutsceneOfTheContentCarriesTheHandler) {
    menutest::Game g;
    int found = 0;
    for (const auto& level : Manager::config()->gamePlay.Level) {
        if (!level.EndCutScenes) continue;
        SCOPED_TRACE(level.EndCutScenes.path());
        ++found;
        engine::GameObject& copy = g.e.instantiate(*level.EndCutScenes);
        auto* handler = copy.getComponent<CutSceneHandler>();
        ASSERT_NE(handler, nullptr);
        ASSERT_TRUE(handler->Skip);
        EXPECT_FALSE(handler->Skip->activeSelf());
        EXPECT_GT(handler->destroyTimer, CutSceneHandler::kSkipAfter);
        g.e.destroy(copy);
        g.frames(1);
    }
    EXPECT_GT(found, 0) << "the content has end cutscenes";
}

// A keyboard or pad player over the real cutscene templates, with and without an ad banner
// above them: one press of Return, Escape, A or B skips an end cutscene (over the screens a
// previous one left), and the level-3 question takes the first arrow and the first Return or A.
TEST(CutSceneHandler, OnePressOfEachKeyOrButtonSkipsAndTheQuestionAnswersTheFirstPress) {
    struct Press {
        const char* name;
        int pad;  // a pad button, or -1 for the key `name`
    };
    auto press = [](menutest::Game& g, const Press& p) {
        auto& in = g.e.service<engine::Input>();
        for (bool down : {true, false}) {
            if (p.pad >= 0)
                in.queueGamepadButton(p.pad, down);
            else
                in.queueKey(p.name, down);
            g.frames(1);
        }
    };
    for (ads::AdMode mode : {ads::AdMode::NoFill, ads::AdMode::Fill}) {
        SCOPED_TRACE(ads::toString(mode));
        menutest::Game g([&](engine::PrefStore&) { g.e.service<ads::AdNetwork>().setMode(mode); });
        game::installMenuKeys(g.e);  // as the game's window has them
        g.e.service<engine::Input>().queueGamepadConnected(true);
        g.seconds(3);  // the main menu has come in
        EXPECT_EQ(g.find<ads::AdBannerStrip>() != nullptr, mode == ads::AdMode::Fill);

        std::string error;
        const auto end = g.e.content().loadTemplate("templates/cutscenes/level5_end.json", error);
        const auto question = g.e.content().loadTemplate("templates/cutscenes/level3_cutscene.json", error);
        ASSERT_TRUE(end && question) << error;
        const Press skips[] = {{"Return", -1}, {"Escape", -1}, {"A", engine::PadA}, {"B", engine::PadB}};
        for (const Press& p : skips) {
            SCOPED_TRACE(p.name);
            CutSceneHandler::start = false;
            engine::Ref<engine::GameObject> cut(&g.e.instantiate(*end));
            g.seconds(0.6);
            ASSERT_TRUE(cut);
            press(g, p);
            EXPECT_FALSE(cut) << "skipped by the first press";
            EXPECT_NE(g.current<game::CongratulationsHandler>(), nullptr);
        }

        const std::vector<Press> answers[] = {{{"A", engine::PadA}},
                                              {{"Return", -1}},
                                              {{"Right", -1}, {"Return", -1}},
                                              {{"d-pad Right", engine::PadRight}, {"A", engine::PadA}}};
        for (const std::vector<Press>& presses : answers) {
            SCOPED_TRACE(presses.front().name);
            engine::GameObject& copy = g.e.instantiate(*question);
            auto* play = copy.getComponent<game::LevelCutscenePlay>();
            ASSERT_NE(play, nullptr);
            g.seconds(7.6);
            ASSERT_EQ(g.e.timeScale(), 0.0);
            ASSERT_TRUE(play->WhatHappens->activeSelf());
            // The player was driving (or used the mouse): no focus shows when the panel comes.
            auto& in = g.e.service<engine::Input>();
            in.queuePointer(engine::PointerAction::Down, {2.f, 2.f});
            in.queuePointer(engine::PointerAction::Up, {2.f, 2.f});
            g.frames(1);
            ASSERT_TRUE(play->WhatHappens->activeSelf());
            ASSERT_FALSE(g.e.service<engine::MenuFocus>().highlight());
            for (const Press& p : presses) press(g, p);
            EXPECT_EQ(g.e.timeScale(), 1.0) << "answered";
            EXPECT_FALSE(play->WhatHappens->activeSelf());
            g.seconds(3.2);
        }
        for (const auto& ev : g.e.service<game::Analytics>().events()) EXPECT_NE(ev.name, "BannerClicked");
    }
}

}  // namespace
