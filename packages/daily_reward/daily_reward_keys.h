#pragma once
// The preference keys the daily-reward calendar keeps; the game's list of keys refers to these.

namespace daily_reward {

inline constexpr const char* kLastRewardKey = "LastReward";          // days claimed so far
inline constexpr const char* kLastRewardTimeKey = "LastRewardTime";  // when the last one was claimed
inline constexpr const char* kDebugTimeKey = "DebugTime";            // hours added for testing

}  // namespace daily_reward
