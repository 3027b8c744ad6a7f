#pragma once
#include "game/core/popup_screen.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace game {

// The mode selection: ground mode (0) or Chinook mode (1), and back to the main menu.
class ModeHandler : public PopupScreen {
  public:
    engine::Ref<engine::Text> Coins;
    engine::Ref<engine::GameObject> LockImage;
    engine::Ref<engine::Button> heliModeBtnInter;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    virtual void GoToMainMenu();
    virtual void GoToLevelSelection(int modeNo);
};

}  // namespace game
