/*
 * Turns a level index into a rank name and sends that name with a progression event. Both entry
 * points set `level` first, let CheckForRankUp pick the name, and send nothing when it returns
 * false. The shared reference belongs to the first object to wake; a later one destroys itself.
 */
#include "game/services/player_leveler.h"

#include "engine/core/engine.h"
#include "engine/core/reflect.h"
#include "engine/prefs/pref_store.h"
#include "game/core/progress_keys.h"
#include "game/services/analytics.h"

namespace game {

namespace {
constexpr int kRankCount = 10;
}

void PlayerLeveler::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, level);
    CP_FIELD(v, ranks);
    CP_FIELD(v, currentRank);
}

void PlayerLeveler::awake() {
    if (Instace().get() && Instace().get() != this) {
        engine().destroy(gameObject());
    } else {
        Instace() = engine::Ref<PlayerLeveler>(this);
        engine().keepAcrossLoads(gameObject());
    }
    // A duplicate reports the opening too before it goes.
    Analytics::progression(engine(), ProgressionStatus::Start, "OpenGame");
}

bool PlayerLeveler::CheckForRankUp() {
    // A negative level, or 10 and up, returns true with `currentRank` untouched, so the callers
    // still send an event, carrying the name picked last.
    if (level < 0 || level >= kRankCount) return true;  // past the last rank: it stays
    if (static_cast<std::size_t>(level) >= ranks.size()) {
        engine().log().error("PlayerLeveler: no rank name for level " + std::to_string(level) + " (" +
                             std::to_string(ranks.size()) + " names)");
        return false;
    }
    currentRank = ranks[static_cast<std::size_t>(level)];
    return true;
}

void PlayerLeveler::startinitial(int startlevel) {
    level = startlevel;
    if (!CheckForRankUp()) return;
    Analytics::progression(engine(), ProgressionStatus::Start, "PlayerRankStart", currentRank);
}

void PlayerLeveler::Initialize() {
    // Without a stored value this is level 0, which picks the first name.
    level = engine().prefs().getInt(keys::LevelUnlock, 0);
    if (!CheckForRankUp()) return;
    Analytics::progression(engine(), ProgressionStatus::Complete, "PlayerRankComplete", currentRank);
}

}  // namespace game
