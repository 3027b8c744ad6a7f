#pragma once
// The player's coin balance, the stored "Coins". Every change to it goes through changeCoins,
// so the balance can neither wrap past the int range nor fall below zero.

namespace engine {
class PrefStore;
}

namespace game {

// What a completed level pays.
inline constexpr int kLevelReward = 500;

// The balance as stored; a negative value (an edited store) counts as 0.
int coinBalance(const engine::PrefStore& prefs);

// Adds `delta` coins (a negative delta spends). The balance stops at the int maximum; a change
// that would take it below 0 is refused and leaves it as it was. Returns whether it was applied.
bool changeCoins(engine::PrefStore& prefs, long long delta);

}  // namespace game
