// The daily reward screen pays a claimed prize into the coin balance.
#include <gtest/gtest.h>

#include "engine/ui/graphics.h"
#include "game/core/progress_keys.h"
#include "game/screens/daily_reward_handler.h"
#include "packages/daily_reward/daily_reward_calendar.h"
#include "tests/game/menu_fixture.h"

namespace {

// With nothing claimed yet, the claim pays the first entry of the calendar: a prize of 100, say,
// would turn 40 into 140. The prize is read from the content, so the test holds when the amounts
// change.
TEST(DailyRewardScreen, AClaimPaysIntoCoinsAndBothLabelsShowTheNewBalance) {
    menutest::Game g([](engine::PrefStore& p) { p.setInt(game::keys::Coins, 40); });
    game::Manager::StartDailyReward();
    g.frames(3);
    auto* screen = g.current<game::DailyRewardHandler>();
    ASSERT_NE(screen, nullptr);
    auto* cal = screen->dailyRewards.get();
    ASSERT_NE(cal, nullptr);
    ASSERT_GE(cal->rewards.size(), 7u);
    cal->ClaimReward();
    EXPECT_EQ(g.pref(game::keys::Coins), 40 + cal->rewards[0].reward);
    // No frame runs between the claim and these checks, so ClaimReward itself has to update both
    // labels.
    EXPECT_EQ(screen->Coins->text, std::to_string(40 + cal->rewards[0].reward))
        << "the balance at the top of the screen agrees with the calendar's";
    EXPECT_EQ(cal->textCoins->text, std::to_string(40 + cal->rewards[0].reward));
    EXPECT_TRUE(cal->panelReward->activeSelf());
    g.seconds(1);
    EXPECT_NEAR(screen->dailyRewardPanel->transform().localPosition().y, 0.f, 1e-3)
        << "the panel slid into place";
}

}  // namespace

namespace {

// A stored balance at the top of the range takes a prize without wrapping round.
TEST(DailyRewardScreen, ABalanceAtTheTopOfTheRangeStaysThere) {
    constexpr int kTop = 2147483647;
    menutest::Game g([](engine::PrefStore& p) { p.setInt(game::keys::Coins, kTop - 10); });
    game::Manager::StartDailyReward();
    g.frames(3);
    auto* screen = g.current<game::DailyRewardHandler>();
    ASSERT_NE(screen, nullptr);
    // The balance is 10 below the largest int, so a prize of 10 or less would fit and the test
    // would prove nothing.
    ASSERT_GT(screen->dailyRewards->rewards[0].reward, 10);
    screen->dailyRewards->ClaimReward();
    EXPECT_EQ(g.pref(game::keys::Coins), kTop);
    // The claim still counts as taken, even though only 10 coins of the prize fit.
    EXPECT_EQ(g.pref("LastReward"), 1);
}

}  // namespace

namespace {

// The video button credits nothing, so no label on the screen may offer a doubled prize.
TEST(DailyRewardScreen, TheVideoButtonPaysNothingAndPromisesNoDouble) {
    menutest::Game g([](engine::PrefStore& p) { p.setInt(game::keys::Coins, 40); });
    game::Manager::StartDailyReward();
    g.frames(3);
    auto* screen = g.current<game::DailyRewardHandler>();
    ASSERT_NE(screen, nullptr);
    screen->DailyReward2X();
    // Gives a delayed credit or label change time to appear before the checks.
    g.frames(2);
    EXPECT_EQ(g.pref(game::keys::Coins), 40);
    for (engine::Text* t : screen->gameObject().getComponentsInChildren<engine::Text>(true)) {
        SCOPED_TRACE(t->text);
        // find() is case-sensitive, so both spellings are searched for.
        EXPECT_EQ(t->text.find("x2"), std::string::npos);
        EXPECT_EQ(t->text.find("X2"), std::string::npos);
    }
}

}  // namespace
