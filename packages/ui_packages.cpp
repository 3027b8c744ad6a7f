/*
 * Adds two UI component types to the registry it is given and binds two of the calendar's methods
 * to operation names.
 */
#include "packages/ui_packages.h"

#include "engine/core/types.h"
#include "packages/daily_reward/daily_reward_calendar.h"
#include "packages/slide_in/slide_in.h"

namespace packages {

void registerUiPackageTypes(engine::TypeRegistry& t) {
    t.add<slide_in::SlideIn>("SlideIn");
    t.add<daily_reward::DailyRewardCalendar>("DailyRewardCalendar");
    // Uses the same type name as the add above, so a rename must touch all three calendar calls.
    t.op<daily_reward::DailyRewardCalendar>("DailyRewardCalendar", "ClaimReward",
                                            &daily_reward::DailyRewardCalendar::ClaimReward);
    t.op<daily_reward::DailyRewardCalendar>("DailyRewardCalendar", "CloseRewardPanel",
                                            &daily_reward::DailyRewardCalendar::CloseRewardPanel);
}

}  // namespace packages
