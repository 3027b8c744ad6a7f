// The preference keys are the stored format of the player's progress: a renamed key would lose
// every installed player's progress, so the exact strings are pinned here.
#include <gtest/gtest.h>

#include <string>

#include "game/core/manager.h"
#include "game/core/progress_keys.h"

namespace gametest {
namespace {

TEST(CoreProgressKeys, StoredKeyStringsNeverChange) {
    namespace k = game::keys;
    const std::pair<std::string, std::string> keys[] = {
        {k::Mode, "Mode"},
        {k::LevelNumber, "Level_Number"},
        {k::LevelNumb, "Level_Numb"},
        {k::LevelUnlock, "Level_Unlock"},
        {k::LevelUnloc, "Level_Unloc"},
        {k::Coins, "Coins"},
        {k::CarID, "CarID"},
        {k::Controls, "controls"},
        {k::Tutorial, "Tutorial"},
        {k::Tutorials, "Tutorials"},
        {k::Control, "control"},
        {k::Checkpoint, "checkpoint"},
        {k::Min, "Min"},
        {k::Sec, "Sec"},
        {k::Car, "Car"},
        {k::Chinook, "Chinook"},
        {k::Policy, "policy"},
        {k::LastReward, "LastReward"},
        {k::LastRewardTime, "LastRewardTime"},
        {k::DebugTime, "DebugTime"},
        {game::Manager::MusicEnabledKey, "MusicEnabled"},
        {game::Manager::SoundsEnabledKey, "SoundsEnabled"},
        {k::carOwnedKey(0), "Car0"},
        {k::carOwnedKey(12), "Car12"},
    };
    for (const auto& [got, want] : keys) EXPECT_EQ(got, want);
    EXPECT_EQ(k::kOwned, 3);
}

}  // namespace
}  // namespace gametest
