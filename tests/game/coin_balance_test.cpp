// Every change to the coin balance goes through changeCoins: it stops at the top of the int
// range instead of wrapping, and a spend the balance does not cover is refused.
#include "game/core/coin_balance.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/pref_store.h"

namespace gametest {
namespace {

constexpr int kTop = std::numeric_limits<int>::max();
constexpr long long kHuge = std::numeric_limits<long long>::max();

TEST(CoinBalance, SaturatesAtTheTopAndNeverGoesBelowZero) {
    struct Case {
        const char* name;
        int stored;
        long long delta;
        bool applied;
        int after;
    };
    const Case cases[] = {
        {"a level's reward", 1000, 500, true, 1500},
        {"a reward at the top of the range", 2147483600, 500, true, kTop},
        {"the top stays the top", kTop, kTop, true, kTop},
        {"a delta past any int", 3, kHuge, true, kTop},
        {"spending all of it", 700, -700, true, 0},
        {"one coin short", 699, -700, false, 699},
        {"a spend past any int", kTop, -kHuge, false, kTop},
        {"an edited negative balance counts as 0", -20, 500, true, 500},
        {"and cannot be spent from", -20, -1, false, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PrefStore prefs;
        prefs.setInt("Coins", c.stored);
        EXPECT_EQ(game::changeCoins(prefs, c.delta), c.applied);
        EXPECT_EQ(prefs.getInt("Coins", -1), c.after);
    }
}

}  // namespace
}  // namespace gametest
