#pragma once
#include <string>
#include <vector>

#include "engine/ui/sprite.h"
#include "game/core/popup_screen.h"

namespace engine {
class Button;
class Text;
class ScrollRect;
class RectTransform;
}  // namespace engine

namespace game {

// The keys and limits of one game mode's level list.
struct ModeKeys {
    const char* unlockKey;  // index of the highest open level
    const char* levelKey;   // index of the level to play
    int largestStored;      // the largest index a level button stores
};
// Mode 0 ground, 1 Chinook; null for any other mode.
const ModeKeys* modeKeys(int mode);

// The level selection of one game mode: ten level buttons, open up to the unlock key.
class LevelSelectionHandler : public PopupScreen {
  public:
    static constexpr int kLevels = 10;

    bool Level_testing = false;
    std::vector<engine::Ref<engine::Button>> Levels;
    std::vector<engine::Ref<engine::Text>> LevelNumber;
    engine::Asset<engine::Sprite> Cleared;
    engine::Asset<engine::Sprite> Clear;
    engine::Asset<engine::Sprite> Star;
    engine::Ref<engine::Text> Coins;
    std::vector<engine::Ref<engine::ScrollRect>> scrollRect;
    std::vector<engine::Ref<engine::RectTransform>> contentPanel;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;

    void LevelControler(int Level_index);
    void ChinockModeController(int Level_index);
    // Brings `target` (a path below this screen, or a name found in the content panels) to
    // the scroll views' local origin.
    void SnapTo(const std::string& target);
    void SnapTo(engine::RectTransform& target);
    virtual void GoToModeSelection();

  private:
    void levelButton(int mode, int index);
};

}  // namespace game
