#pragma once
#include "game/core/popup_screen.h"

namespace engine {
class Text;
}

namespace game {

// The level-fail screen: the level number; main menu or retry.
class LevelFailHandler : public PopupScreen {
  public:
    engine::Ref<engine::Text> LevelNo;
    int Index = 0;
    int i = 0;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;

    void GoToMainMenu();
    void ReStartLevel();
    // Declared for a skip button; does nothing.
    void SkipLevel() {}
};

}  // namespace game
