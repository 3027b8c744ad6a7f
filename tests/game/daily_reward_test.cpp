// The daily-reward calendar: which prize is due, claiming, and the texts.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "packages/daily_reward/daily_reward_calendar.h"

namespace {

using daily_reward::DailyRewardCalendar;

// Sets up a calendar of seven prizes on an engine whose clock the tests move by hand. Claims land
// in paid as prize numbers counted from 1, not as amounts.
class Calendar : public ::testing::Test {
  protected:
    Calendar() {
        // A fixed start makes the stored time and the countdown text predictable.
        e.clock().setFromIso("2026-03-01T18:05:09+01:00");
        auto& o = e.createObject("Calendar");
        cal = &o.addComponent<DailyRewardCalendar>();
        for (int a : {100, 200, 300, 400, 500, 750, 1000}) cal->rewards.push_back({"Coins", a, {}});
        cal->onClaimPrize.add([this](int d) { paid.push_back(d); });
        e.step(1.0 / 60);
    }
    void hours(double h) { e.clock().advanceHours(h); }

    engine::Engine e;
    DailyRewardCalendar* cal = nullptr;
    std::vector<int> paid;
};

// A due of 0 means nothing can be claimed yet; otherwise it is the number of the prize.
struct DueCase {
    const char* label;
    int lastReward;     // -1: never claimed
    double hoursLater;  // since the last claim
    int due;
};

class CalendarDue : public Calendar, public ::testing::WithParamInterface<DueCase> {};

TEST_P(CalendarDue, FollowsTheStreak) {
    const DueCase c = GetParam();
    // A first visit writes neither key, so the calendar sees an empty store.
    if (c.lastReward >= 0) {
        e.prefs().setInt("LastReward", c.lastReward);
        // The claim is stamped with the present time and the clock moves afterwards, backwards
        // when hoursLater is negative.
        e.prefs().setString("LastRewardTime", e.clock().nowIso());
        hours(c.hoursLater);
    }
    EXPECT_EQ(cal->dueReward(), c.due);
}

// After prize 3, 23.9 hours gives 0, 30 hours gives prize 4 and 50 hours breaks the streak back to
// 1. Prize 7 is the last, so 1 follows it. The labels become test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Visits, CalendarDue,
                         ::testing::Values(DueCase{"first_visit", -1, 0, 1}, DueCase{"same_day", 3, 23.9, 0},
                                           DueCase{"after_30_hours", 3, 30, 4},
                                           DueCase{"after_50_hours", 3, 50, 1},
                                           DueCase{"wrap_after_last", 7, 30, 1},
                                           DueCase{"clock_moved_back", 3, -30, 4}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(Calendar, ClaimingWritesTheKeysInTheStoredFormAndRefusesASecondClaim) {
    const std::string now = e.clock().nowIso();
    cal->ClaimReward();
    EXPECT_EQ(paid, std::vector<int>{1});
    EXPECT_EQ(e.prefs().getInt("LastReward"), 1);
    EXPECT_EQ(e.prefs().getString("LastRewardTime"), now);
    // The first 20 characters run up to the dot; the length check then pins seven fraction digits
    // and the offset without fixing their values.
    EXPECT_EQ(now.substr(0, 20), "2026-03-01T18:05:09.");
    EXPECT_EQ(now.size(), std::string("2026-03-01T18:05:09.1234567+01:00").size());
    EXPECT_EQ(cal->dueReward(), 0);
    EXPECT_EQ(cal->infoText(), "Come back in 24:00:00 for your next reward");

    // No time has passed, so this claim must log an error, pay nothing and leave LastReward at 1.
    cal->ClaimReward();
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_TRUE(e.log().contains("Error! The player is trying to claim the same reward twice.",
                                 engine::LogLevel::Error));
    EXPECT_EQ(e.prefs().getInt("LastReward"), 1);

    // Past one day but short of two, so the streak holds and prize 2 is paid.
    hours(30);
    e.step(1.0 / 60);
    EXPECT_EQ(cal->infoText(), "You can claim your reward!");
    cal->ClaimReward();
    EXPECT_EQ(paid, (std::vector<int>{1, 2}));
}

TEST_F(Calendar, TheTestOffsetMovesTheClock) {
    cal->ClaimReward();
    // The offset counts in hours: 26 takes the calendar past a day although the engine's clock has
    // not moved.
    e.prefs().setInt("DebugTime", 26);
    EXPECT_EQ(cal->dueReward(), 2);
}

TEST_F(Calendar, AStoredTimeThatIsNotATimeCountsAsNoClaim) {
    e.prefs().setString("LastRewardTime", "yesterday");
    // 99 is beyond the seven prizes, but without a readable time it is ignored and prize 1 is due.
    e.prefs().setInt("LastReward", 99);
    EXPECT_EQ(cal->dueReward(), 1);
}

TEST(CalendarTexts, AmountAndUnit) {
    EXPECT_EQ(DailyRewardCalendar::rewardText({"Coins", 250, {}}), "You got 250 Coins!");
    // An amount of 0 leaves the number out, so the unit reads as the whole prize.
    EXPECT_EQ(DailyRewardCalendar::rewardText({"a free car wash", 0, {}}), "You got a free car wash!");
    // 10861 seconds are 3 hours, 1 minute and 1 second, each padded to two digits.
    EXPECT_EQ(DailyRewardCalendar::formatLeft(3 * 3600 + 61), "03:01:01");
}

}  // namespace
