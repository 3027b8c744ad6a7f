#pragma once
#include "game/screens/level_end_screen.h"

namespace game {

// The level-fail screen: the level number; main menu or retry.
class LevelFailHandler : public LevelEndScreen {
  public:
    // Declared for a skip button; does nothing.
    void SkipLevel() {}
};

}  // namespace game
