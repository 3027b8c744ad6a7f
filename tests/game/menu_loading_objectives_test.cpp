// The loading count, the objective texts and the typing.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/graphics.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/game_play_manager.h"
#include "game/screens/loading_game_handler.h"
#include "game/screens/objectives_handler.h"
#include "tests/game/menu_fixture.h"

namespace {

namespace keys = game::keys;

// The text is sampled on every frame, so a count that skips a value leaves a hole in the set,
// while a value shown for several frames is counted once.
TEST(Loading, CountsEveryValueFromZeroToOneHundredThenShowsTheObjectives) {
    menutest::Game g;
    game::Manager::PreLoadAssets();
    g.frames(2);
    auto* loading = g.current<game::LoadingGameHandler>();
    ASSERT_NE(loading, nullptr);
    std::set<std::string> seen;
    // The frame limit ends the test if the count gets stuck; normally the loop stops when the
    // loading screen is no longer the current one.
    for (int f = 0; f < 60 * 8 && g.current<game::LoadingGameHandler>(); ++f) {
        if (auto* l = g.current<game::LoadingGameHandler>(); l && l->Loading) seen.insert(l->Loading->text);
        g.frames(1);
    }
    for (int v = 0; v <= 100; ++v) EXPECT_TRUE(seen.count(std::to_string(v) + "%")) << v;
    EXPECT_FALSE(seen.count("101%"));
    // 0 to 100 makes 101 texts, so together with the loop above this rules out any other text,
    // such as a placeholder before the count.
    EXPECT_EQ(seen.size(), 101u);
    g.frames(1);
    EXPECT_NE(g.current<game::ObjectivesHandler>(), nullptr);
}

// index counts from 0 and the label from 1, so index 12 gives "Level 13" even though it has no
// objective.
struct ObjectiveCase {
    int mode;
    int index;
    const char* objective;  // null: greeting only
    const char* levelLabel;
};

class Objectives : public ::testing::TestWithParam<ObjectiveCase> {};

TEST_P(Objectives, TypeTheGreetingAndTheLevelsObjective) {
    const ObjectiveCase c = GetParam();
    menutest::Game g([&](engine::PrefStore& p) {
        p.setInt(keys::Mode, c.mode);
        p.setInt(c.mode == 1 ? keys::LevelNumb : keys::LevelNumber, c.index);
    });
    game::Manager::StartObjectScreen();
    g.frames(3);
    auto* o = g.current<game::ObjectivesHandler>();
    ASSERT_NE(o, nullptr);
    const std::string want = std::string("Hi officer,\n") + (c.objective ? c.objective : "");
    if (c.objective) {
        // The greeting with its line break is 12 characters long, so after three frames not even
        // that part may be complete.
        EXPECT_LT(o->ObjText->text.size(), 12u) << "typed out, not shown at once";
        // fitText holds the final string from the start, so the font size does not change as
        // characters arrive.
        EXPECT_EQ(o->ObjText->fitText, want) << "sized for the whole briefing while it is typed";
    }
    g.seconds(3);
    EXPECT_EQ(o->ObjText->text, want);
    EXPECT_EQ(o->LevelNumber->text, c.levelLabel);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Objectives,
    ::testing::Values(ObjectiveCase{0, 0, "Drive the car to the City Center Police Station", "Level 1"},
                      ObjectiveCase{1, 8, "Load Car On Chincock, Collect Rings and goto AirPort", "Level 9"},
                      ObjectiveCase{0, 12, nullptr, "Level 13"}));

// Valid modes are 0 and 1 and valid indexes 0 to 9. Anything else gives null, which the briefing
// turns into the greeting alone.
TEST(Objectives, TheTableHoldsTwentyTextsAndNothingOutside) {
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 10; ++i) EXPECT_NE(game::objectiveText(m, i), nullptr);
    EXPECT_EQ(game::objectiveText(0, -1), nullptr);
    EXPECT_EQ(game::objectiveText(1, 10), nullptr);
    EXPECT_EQ(game::objectiveText(2, 0), nullptr);
}

TEST(Objectives, PausedTypingStandsStill) {
    menutest::Game g;
    game::Manager::StartObjectScreen();
    g.frames(3);
    auto* o = g.current<game::ObjectivesHandler>();
    ASSERT_NE(o, nullptr);
    // Frames keep running at time scale 0, so typing that counted frames or real time would still
    // add characters in the second below.
    g.e.setTimeScale(0);
    const std::string before = o->ObjText->text;
    g.seconds(1);
    EXPECT_EQ(o->ObjText->text, before);
}

}  // namespace
