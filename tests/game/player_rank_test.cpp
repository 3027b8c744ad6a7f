// The player rank: which level index a rank follows at a pick and at a completion (in every
// mode, past the last rank, with a short rank list), the one surviving instance, and the order
// of the rank and level-end analytics events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/screens/level_selection_handler.h"
#include "game/services/analytics.h"
#include "game/services/player_leveler.h"
#include "tests/game/menu_fixture.h"
#include "tests/game/mission_fixture.h"

namespace gametest {
namespace {

// Each name carries its own index, so an expected "R4" shows that entry 4 was read. Valid indexes
// run from 0 to 9; index 10 has no entry.
const std::vector<std::string> kRanks = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9"};

// The object is switched off while the component is added, so that ranks is filled in before
// activation starts the leveler. Activation also sends an OpenGame event, so a test of later
// events clears the list after this call.
game::PlayerLeveler& addLeveler(engine::Engine& e, const std::vector<std::string>& ranks) {
    engine::GameObject& o = e.createObject("PlayerLeveler");
    o.setActive(false);
    auto& p = o.addComponent<game::PlayerLeveler>();
    p.ranks = ranks;
    o.setActive(true);
    return p;
}

// "kind status name/name2 param=value" of every event, for one comparison per case.
std::vector<std::string> written(engine::Engine& e) {
    std::vector<std::string> out;
    for (const game::AnalyticsEvent& ev : e.service<game::Analytics>().events()) {
        // Status is joined even when it is empty, which leaves two spaces: kind "named", name
        // "LevelFail", param "Fail" and value 1 give "named  LevelFail Fail=1".
        std::string s = ev.kind + " " + ev.status + " " + ev.name;
        if (!ev.name2.empty()) s += "/" + ev.name2;
        if (!ev.param.empty()) s += " " + ev.param + "=" + std::to_string(ev.value);
        out.push_back(s);
    }
    return out;
}

class Rank : public MissionFixture {};

TEST_F(Rank, CompletionFollowsTheGroundUnlockKeyInEveryMode) {
    struct Case {
        const char* name;
        // unlock and unloc seed the Level_Unlock and Level_Unloc preferences. With unlock 3,
        // finishing level 3 gives R4, one above the seed; in the Chinook case unlock 6 gives R6,
        // the seed itself, although unloc is 2.
        int mode, level, unlock, unloc;
        bool bike;
        std::string rank;  // after the completion
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {"ground, newest level 3",
         0,
         3,
         3,
         0,
         false,
         "R4",
         {"progression complete PlayerRankComplete/R4", "named  LevelComplete Complete=1"}},
        {"Chinook level 2 uses the ground key",
         1,
         2,
         6,
         2,
         false,
         "R6",
         {"progression complete PlayerRankComplete/R6", "named  LevelComplete Complete=1"}},
        {"bike level 5 sends no level event",
         0,
         5,
         5,
         0,
         true,
         "R6",
         {"progression complete PlayerRankComplete/R6"}},
        {"after the tenth level the rank stays",
         0,
         9,
         9,
         0,
         false,
         "R1",
         {"progression complete PlayerRankComplete/R1", "named  LevelComplete Complete=1"}},
    };
    game::PlayerLeveler& rank = addLeveler(eng, kRanks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().setInt("Level_Unlock", c.unlock);
        prefs().setInt("Level_Unloc", c.unloc);
        // None of the advancing cases expects R1, so the last case, finished at index 9, shows
        // that the old name was kept and still went out with the completion event.
        rank.currentRank = "R1";
        startLevel(c.mode, c.level);
        // Clearing after the level has started leaves just the events of the completion to
        // compare.
        eng.service<game::Analytics>().clear();
        if (c.bike)
            game::BikeGameManager::instance()->onLevelComplete();
        else
            game::GamePlayManager::instance()->onLevelComplete();
        EXPECT_EQ(rank.currentRank, c.rank);
        EXPECT_EQ(written(eng), c.tail);
        frame();
    }
}

TEST_F(Rank, LevelFailSendsItsEventAndNoRank) {
    addLeveler(eng, kRanks);
    startLevel(0, 4);
    eng.service<game::Analytics>().clear();
    game::GamePlayManager::instance()->onLevelFAil();
    EXPECT_EQ(written(eng), std::vector<std::string>{"named  LevelFail Fail=1"});
}

TEST_F(Rank, ASecondInstanceReportsTheOpeningAndGoes) {
    eng.service<game::Analytics>().clear();
    game::PlayerLeveler& first = addLeveler(eng, kRanks);
    game::PlayerLeveler& second = addLeveler(eng, kRanks);
    EXPECT_EQ(game::PlayerLeveler::Instace().get(), &first);
    // No frame has run since activation, so the second object is marked but still there to be
    // asked.
    EXPECT_TRUE(second.gameObject().destroyPending());
    EXPECT_EQ(written(eng),
              (std::vector<std::string>{"progression start OpenGame", "progression start OpenGame"}));
}

TEST_F(Rank, AShortRankListLogsAndSendsNothing) {
    game::PlayerLeveler& rank = addLeveler(eng, {"R0", "R1"});
    rank.startinitial(1);
    eng.service<game::Analytics>().clear();
    // With two names the valid indexes are 0 and 1. Index 5 lies outside, so R1 from the earlier
    // call stays and no event goes out.
    rank.startinitial(5);
    EXPECT_EQ(rank.currentRank, "R1");
    EXPECT_TRUE(loggedError("no rank name for level 5"));
    EXPECT_TRUE(written(eng).empty());
    rank.startinitial(12);  // past the last rank: no error, the old name goes out
    EXPECT_EQ(written(eng), std::vector<std::string>{"progression start PlayerRankStart/R1"});
}

TEST(RankPick, TheLevelButtonsStartTheRankOfTheChosenIndex) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Each mode gets a new game, so the leveler of the first pass cannot be the surviving
        // instance in the second.
        menutest::Game g([](engine::PrefStore& p) {
            // Both keys hold 5 while index 3 is picked, so R3 can come from the choice and not
            // from a stored unlock value.
            p.setInt("Level_Unlock", 5);
            p.setInt("Level_Unloc", 5);
        });
        game::PlayerLeveler& rank = addLeveler(g.e, kRanks);
        game::Manager::StartLevelSelection(mode);
        g.frames(2);
        auto* s = g.current<game::LevelSelectionHandler>();
        ASSERT_NE(s, nullptr);
        g.e.service<game::Analytics>().clear();
        if (mode == 0)
            s->LevelControler(3);
        else
            s->ChinockModeController(3);
        EXPECT_EQ(rank.currentRank, "R3");
        EXPECT_EQ(written(g.e), std::vector<std::string>{"progression start PlayerRankStart/R3"});
    }
}

}  // namespace
}  // namespace gametest
