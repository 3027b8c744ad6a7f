#pragma once
// Several rules belong to one ground level (the collector panel of levels 2, 9 and 10, the
// escort of level 5 with its gates, countdown and protocol car) and read the ground key
// "Level_Number", which keeps its value while the helicopter mode is played.

namespace engine {
class PrefStore;
}

namespace game {

// The ground level whose own rules apply now: the stored "Level_Number" in the ground mode,
// and -1 (a level with none of them) in every other mode.
int groundRulesLevel(const engine::PrefStore& prefs);

}  // namespace game
