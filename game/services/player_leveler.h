#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/core/session.h"

namespace game {

// The player's rank title, computed from a level index and reported to the progression
// analytics only; nothing stores or shows it. One instance lives from the launch scene on.
class PlayerLeveler : public engine::Behaviour {
  public:
    static engine::Ref<PlayerLeveler>& Instace() { return Session::current().leveler; }

    void reflect(engine::FieldVisitor& v) override;
    void awake() override;

    // A level was completed: the rank follows the ground mode's unlock key in every mode.
    void Initialize();
    // A level was picked on the level selection, in either mode.
    void startinitial(int startlevel);
    // Returns false, leaving `currentRank`, when `ranks` has no entry for a level 0 to 9.
    bool CheckForRankUp();

    int level = 0;
    std::vector<std::string> ranks;
    std::string currentRank;
};

}  // namespace game
