#pragma once
// What the level-complete and level-fail screens share: the number of the level just played,
// and the way back to the main menu or into the same level again.
#include "game/core/popup_screen.h"

namespace engine {
class Text;
}

namespace game {

class LevelEndScreen : public PopupScreen {
  public:
    engine::Ref<engine::Text> LevelNo;
    int Index = 0;  // the level just played, 0-based
    int i = 0;      // and 1-based

    void reflect(engine::FieldVisitor& v) override;
    void start() override;

    void GoToMainMenu();
    void ReStartLevel();
};

}  // namespace game
