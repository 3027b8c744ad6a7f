/*
 * Registers the calendar type under its string name, with its two operations callable by name, in
 * the type registry the caller passes in.
 */
#include "packages/daily_reward/daily_reward_types.h"

#include "engine/core/types.h"
#include "packages/daily_reward/daily_reward_calendar.h"

namespace daily_reward {

void registerTypes(engine::TypeRegistry& t) {
    t.add<DailyRewardCalendar>("DailyRewardCalendar")
        .op("ClaimReward", &DailyRewardCalendar::ClaimReward)
        .op("CloseRewardPanel", &DailyRewardCalendar::CloseRewardPanel);
}

}  // namespace daily_reward
