// Boot of the game scene: configuration defaults, the order of boot, the UI root, the stored
// audio switches and the configuration check.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "game/core/focus_pause.h"
#include "game/game_types.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/game_play_manager.h"
#include "game/presentation/cut_scene_handler.h"
#include "game/services/mediation_manager.h"
#include "tests/game/core_fixture.h"

namespace gametest {
namespace {

using game::Manager;

// The record is built directly, without an engine or config.json, so these are the values a field
// keeps when the configuration does not set it.
TEST(CoreConfig, NewRecordsHaveTheirDefaults) {
    const game::GlobalInfo g;
    EXPECT_EQ(g.gameSpeed, 1.f);
    EXPECT_FALSE(g.cloudBuild);
    EXPECT_TRUE(g.gameGUI.hasGauge);
    EXPECT_EQ(g.gameGUI.screenFadeDuration, 2.f);
    EXPECT_EQ(g.gameGUI.screenFadeColor, engine::Color(0, 0, 0, 1));
    EXPECT_FALSE(g.gameGUI.useCanvasScaler);
    const auto& s = g.gameGUI.canvasScaler;
    EXPECT_EQ(s.defaultSpriteDPI, 0.f);
    EXPECT_EQ(s.fallbackScreenDPI, 96.f);
    EXPECT_EQ(s.matchWidthOrHeight, 0.f);
    EXPECT_EQ(s.physicalUnit, 3);
    EXPECT_EQ(s.referencePixelsPerUnit, 100.f);
    EXPECT_EQ(s.referenceResolution, engine::Vec2(1920, 1080));
    EXPECT_EQ(s.scaleFactor, 1.f);
    EXPECT_EQ(s.screenMatchMode, 0);
    EXPECT_EQ(s.scaleMode, 0);
    EXPECT_FALSE(g.gameGUI.mainMenuScreen);
    EXPECT_TRUE(g.gamePlay.Level.empty() && g.gamePlay.Vehicles.empty() &&
                g.gameOptions.InitialPosition.empty());
    EXPECT_TRUE(g.audioOptions.music);
    EXPECT_TRUE(g.audioOptions.soundfx);
    EXPECT_FALSE(g.audioOptions.BGMusic);
}

class CoreBoot : public CoreFixture {};

TEST_F(CoreBoot, BootShowsTheMainMenuUnderTheUiRootAndSetsEverythingUp) {
    boot();
    // Switching the log off does not stop its history: the level tests still find errors by text
    // after the same boot.
    EXPECT_FALSE(eng.log().enabled());  // switched off for the run
    ASSERT_TRUE(Manager::config());
    EXPECT_EQ(current(), "MainMenu(Clone)");
    // The UI is two objects deep. Screens hang under the inner one returned by uiRoot, and its
    // parent carries the group whose opacity covers them all.
    engine::GameObject* inner = Manager::uiRoot();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(Manager::currentScreen()->gameObject().parent(), inner);
    ASSERT_NE(inner->parent(), nullptr);
    EXPECT_EQ(inner->parent()->getComponent<engine::CanvasGroup>(), Manager::uiGroup().get());
    EXPECT_TRUE(Manager::uiEventSystem() && Manager::uiRaycaster() && Manager::uiInputModule());
    EXPECT_EQ(inner->getComponent<engine::CanvasScaler>(), nullptr);  // useCanvasScaler is off
    EXPECT_EQ(Manager::uiOpacity(), 1.f);
    // The engine starts at 1.0, so 1.5 can only come from boot.
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
    EXPECT_EQ(nameOf(Manager::Camera().get()), "SimpleCam(Clone)");
    EXPECT_NE(eng.find("Audio"), nullptr);
    EXPECT_TRUE(Manager::musicSource() && Manager::soundSource());
}

TEST_F(CoreBoot, CanvasScalerValuesAreCopiedOnlyWhenSwitchedOn) {
    cfg.gameGUI.useCanvasScaler = true;
    // This refers into cfg, which boot copies. Values set after boot would not reach Manager.
    auto& info = cfg.gameGUI.canvasScaler;
    // The values go in by position, so this line depends on the order of the fields in the record.
    // Each one differs from its default, for example 144 against 96, so a value left at its
    // default shows up below.
    info = {12, 144, 0.25f, 2, 50, {1280, 720}, 1.5f, 1, 1};
    boot();
    auto* s = Manager::uiRoot()->getComponent<engine::CanvasScaler>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->defaultSpriteDPI, 12.f);
    EXPECT_EQ(s->fallbackScreenDPI, 144.f);
    EXPECT_EQ(s->matchWidthOrHeight, 0.25f);
    EXPECT_EQ(s->physicalUnit, 2);
    EXPECT_EQ(s->referencePixelsPerUnit, 50.f);
    EXPECT_EQ(s->referenceResolution, engine::Vec2(1280, 720));
    EXPECT_EQ(s->scaleFactor, 1.5f);
    EXPECT_EQ(s->screenMatchMode, 1);
    EXPECT_EQ(s->scaleMode, 1);
}

// Shows that a missing first screen costs only that screen: time scale, audio and camera are still
// set up, and later frames run.
TEST_F(CoreBoot, EmptyMainMenuTemplateLogsAndTheRestOfBootStillRuns) {
    cfg.gameGUI.mainMenuScreen = {};
    // Stored as off before boot, so GetMusic returning false below proves that boot got as far as
    // reading the switches. Sound has no stored key and comes up on.
    prefs().setInt(Manager::MusicEnabledKey, 0);
    boot();
    EXPECT_TRUE(loggedError(
        "Main Menu Screen not found! Make sure you have set the blueprint correctly in the Global Editor"));
    EXPECT_EQ(current(), "none");
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.5);
    EXPECT_NE(eng.find("Audio"), nullptr);
    EXPECT_FALSE(Manager::GetMusic());
    EXPECT_TRUE(Manager::GetSound());
    EXPECT_EQ(nameOf(Manager::Camera().get()), "SimpleCam(Clone)");
    frame();  // and the game runs on
    EXPECT_EQ(current(), "none");
}

// The stored switch as boot reads it: a missing key is on, above 0 on, 0 or below off.
TEST_F(CoreBoot, BootReadsTheStoredSwitches) {
    // When the first field is false the key is never written and the value is ignored.
    struct Case {
        bool stored;
        int value;
        bool on;
    };
    const Case cases[] = {
        {false, 0, true}, {true, 1, true}, {true, 7, true}, {true, 0, false}, {true, -2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(c.value) : "missing");
        // Boot reads the switches once, when Manager is created, so each case needs a new engine
        // with its own store filled in beforehand.
        engine::Engine e({CP_TEST_DATA "/game", ""});
        app::registerEverything(e);
        // The screens in the test folder are built from this type, so it has to be registered
        // before boot creates one.
        e.types().add<ProbeScreen>("ProbeScreen");
        if (c.stored) {
            e.prefs().setInt(Manager::MusicEnabledKey, c.value);
            e.prefs().setInt(Manager::SoundsEnabledKey, c.value);
        }
        engine::GameObject& o = e.createObject("GameManager");
        // The object is inactive while the component is added, which holds back its creation until
        // the configuration is assigned. Activating it then runs the boot.
        o.setActive(false);
        o.addComponent<Manager>().Manager_Config =
            engine::Asset<game::GlobalInfo>(std::make_shared<game::GlobalInfo>(cfg), "config.json");
        o.setActive(true);
        EXPECT_EQ(Manager::GetMusic(), c.on);
        EXPECT_EQ(Manager::GetSound(), c.on);
        // Boot writes the switch back in the stored form.
        EXPECT_EQ(e.prefs().getInt("MusicEnabled", 9), c.on ? 1 : 0);
        EXPECT_EQ(e.prefs().getInt("SoundsEnabled", 9), c.on ? 1 : 0);
    }
}

// A second game in the same process starts with none of the statics the first one set, even
// while the first one's objects still live.
TEST(CoreStatics, ANewGameStartsFromNothing) {
    // Stays in scope to the end of the test, so its objects are alive during the checks. An empty
    // reference below therefore means the static was cleared, not that its target died.
    engine::Engine first({CP_TEST_DATA "/game", ""});
    app::registerEverything(first);
    engine::GameObject& o = first.createObject("Old");
    // The statics are set by hand, without a boot, so that each one holds something other than its
    // starting value.
    Manager::config() = std::make_shared<game::GlobalInfo>();
    Manager::Index() = 4;
    Manager::Camera() = engine::Ref<engine::GameObject>(&o);
    game::GamePlayManager::instance() =
        engine::Ref<game::GamePlayManager>(&o.addComponent<game::GamePlayManager>());
    game::BikeGameManager::instance() =
        engine::Ref<game::BikeGameManager>(&o.addComponent<game::BikeGameManager>());
    game::Mediation_Manager::Ads() =
        engine::Ref<game::Mediation_Manager>(&o.addComponent<game::Mediation_Manager>());
    game::CutSceneHandler::start = true;
    game::Checkpoint::checkPoint_instance() =
        engine::Ref<game::Checkpoint>(&o.addComponent<game::Checkpoint>());

    engine::Engine second({CP_TEST_DATA "/game", ""});
    // Both building the engine and registering the types come before the checks; the statics have
    // to be back to nothing once the two are done.
    app::registerEverything(second);
    EXPECT_FALSE(Manager::config());
    EXPECT_EQ(Manager::Index(), 0);
    EXPECT_FALSE(Manager::Camera().get());
    EXPECT_FALSE(game::GamePlayManager::instance().get());
    EXPECT_FALSE(game::BikeGameManager::instance().get());
    EXPECT_FALSE(game::Mediation_Manager::Ads().get());
    EXPECT_FALSE(game::CutSceneHandler::start);
    EXPECT_FALSE(game::Checkpoint::checkPoint_instance().get());
}

TEST(CoreConfigCheck, ShippedContentPassesAndMissingPiecesAreNamed) {
    {
        // The inner scope ends this engine before the next one is made.
        engine::Engine e({CP_CONTENT_DIR, ""});
        app::registerEverything(e);
        std::vector<std::string> problems;
        game::checkConfig(e, problems);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
    // The test folder's screens carry a probe, not their screen classes.
    engine::Engine e({CP_TEST_DATA "/game", ""});
    app::registerEverything(e);
    e.types().add<ProbeScreen>("ProbeScreen");
    std::vector<std::string> problems;
    game::checkConfig(e, problems);
    // Looks for one message instead of comparing the whole list, since other screens in this
    // folder carry the probe too and may add problems of their own.
    EXPECT_NE(
        std::find(
            problems.begin(), problems.end(),
            "config.json: gameGUI.mainMenuScreen (screens/MainMenu.json) has no MainMenuHandler on its root"),
        problems.end())
        << ::testing::PrintToString(problems);
}

TEST_F(CoreBoot, FocusLossBeforeBootDoesNothing) {
    // No Manager exists yet, so the handler has no game to pause and must leave the engine's own
    // time scale alone.
    game::onApplicationFocusLost(eng);
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.0);
}

}  // namespace
}  // namespace gametest
