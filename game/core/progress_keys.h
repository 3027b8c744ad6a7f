#pragma once
// Keys of the preference store: the stored format of the player's progress. Never rename.
// Every value is a 32-bit integer except LastRewardTime, a string. The audio switches
// ("MusicEnabled", "SoundsEnabled") live in Manager; "policy" in PolicyManager. Keys a package
// keeps are its own and only named here.
#include <string>

#include "packages/daily_reward/daily_reward_keys.h"

namespace game::keys {

inline constexpr const char* Mode = "Mode";
inline constexpr const char* LevelNumber = "Level_Number";  // ground mode
inline constexpr const char* LevelNumb = "Level_Numb";      // Chinook mode (truncated on purpose)
inline constexpr const char* LevelUnlock = "Level_Unlock";
inline constexpr const char* LevelUnloc = "Level_Unloc";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* CarID = "CarID";
inline constexpr const char* CarPrefix = "Car";  // "Car" + garage index: 3 means owned
inline constexpr const char* Controls = "controls";
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* Tutorials = "Tutorials";
inline constexpr const char* Control = "control";
inline constexpr const char* Checkpoint = "checkpoint";
inline constexpr const char* Min = "Min";
inline constexpr const char* Sec = "Sec";
inline constexpr const char* Car = "Car";
inline constexpr const char* Chinook = "Chinook";
inline constexpr const char* Policy = "policy";
inline constexpr const char* LastReward = daily_reward::kLastRewardKey;
inline constexpr const char* LastRewardTime = daily_reward::kLastRewardTimeKey;
inline constexpr const char* DebugTime = daily_reward::kDebugTimeKey;

inline constexpr int kOwned = 3;

// Ownership key of garage vehicle `index`: "Car0", "Car1", ... (no separator).
inline std::string carOwnedKey(int index) {
    return CarPrefix + std::to_string(index);
}

}  // namespace game::keys
