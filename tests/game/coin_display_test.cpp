// Every coin label reads the balance, never the raw store: an edited store below zero shows 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/graphics.h"
#include "game/core/progress_keys.h"
#include "game/screens/daily_reward_handler.h"
#include "game/screens/garage_handler.h"
#include "game/screens/level_complete_handler.h"
#include "game/screens/level_selection_handler.h"
#include "game/screens/main_menu_handler.h"
#include "game/screens/mode_handler.h"
#include "packages/daily_reward/daily_reward_calendar.h"
#include "tests/game/menu_fixture.h"

namespace {

using game::Manager;

// The text of a label, or a marker when the screen or label is missing.
template <class Screen>
std::string labelOf(menutest::Game& g, engine::Ref<engine::Text> Screen::*label) {
    // A null from current, when a different screen is up or none is, falls through to the marker.
    // The marker is not "0", so a screen that failed to open fails its case.
    Screen* s = g.current<Screen>();
    engine::Text* t = s ? (s->*label).get() : nullptr;
    return t ? t->text : "(no label)";
}

// Each case pairs a step that opens a screen with one that reads its label, so one loop covers
// screens whose label members differ in type and name.
TEST(CoinLabels, ANegativeStoredBalanceShowsAsZero) {
    struct Case {
        const char* screen;
        std::function<void(menutest::Game&)> open;
        std::function<std::string(menutest::Game&)> shown;
    };
    const Case cases[] = {
        {"main menu", [](menutest::Game&) { Manager::StartMainMenu(); },
         [](menutest::Game& g) { return labelOf(g, &game::MainMenuHandler::Coins); }},
        {"mode selection", [](menutest::Game&) { Manager::StartModeSelectionScreen(); },
         [](menutest::Game& g) { return labelOf(g, &game::ModeHandler::Coins); }},
        {"level selection", [](menutest::Game&) { Manager::StartLevelSelection(0); },
         [](menutest::Game& g) { return labelOf(g, &game::LevelSelectionHandler::Coins); }},
        {"daily reward", [](menutest::Game&) { Manager::StartDailyReward(); },
         [](menutest::Game& g) { return labelOf(g, &game::DailyRewardHandler::Coins); }},
        {"daily reward calendar", [](menutest::Game&) { Manager::StartDailyReward(); },
         [](menutest::Game& g) {
             auto* s = g.current<game::DailyRewardHandler>();
             auto* cal = s ? s->dailyRewards.get() : nullptr;
             return cal && cal->textCoins ? cal->textCoins->text : "(no label)";
         }},
        {"garage",
         [](menutest::Game& g) {
             // The garage is reached by picking level 0 on the level selection, and that screen
             // needs frames to come up first. If it is absent nothing is picked, and the later
             // read gives the marker.
             Manager::StartLevelSelection(0);
             g.frames(2);
             if (auto* s = g.current<game::LevelSelectionHandler>()) s->LevelControler(0);
         },
         [](menutest::Game& g) { return labelOf(g, &game::GarageHandler::TotalScore); }},
        {"level complete", [](menutest::Game&) { Manager::StartLevelCompleteScreen(); },
         [](menutest::Game& g) { return labelOf(g, &game::LevelCompleteHandler::CoinsText); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Each case gets its own game, so no screen carries over. A label that printed the stored
        // number would show "-40".
        menutest::Game g([](engine::PrefStore& p) { p.setInt(game::keys::Coins, -40); });
        c.open(g);
        // The label is read only after these frames, which give the newly opened screen time to
        // start and fill it in.
        g.frames(3);
        EXPECT_EQ(c.shown(g), "0");
    }
}

}  // namespace
