#include "game/core/coin_balance.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/pref_store.h"
#include "game/core/progress_keys.h"

namespace game {

int coinBalance(const engine::PrefStore& prefs) {
    return std::max(prefs.getInt(keys::Coins, 0), 0);
}

bool changeCoins(engine::PrefStore& prefs, long long delta) {
    // long long holds any int balance plus any int-sized delta without overflowing; a larger
    // delta is clamped first so the sum stays exact.
    constexpr long long kMax = std::numeric_limits<int>::max();
    delta = std::clamp(delta, -2 * kMax, 2 * kMax);
    const long long next = static_cast<long long>(coinBalance(prefs)) + delta;
    if (next < 0) return false;
    prefs.setInt(keys::Coins, static_cast<int>(std::min(next, kMax)));
    return true;
}

}  // namespace game
