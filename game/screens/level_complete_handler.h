#pragma once
#include <string>

#include "game/screens/level_end_screen.h"

namespace engine {
class Text;
}

namespace game {

// The level to play after `index`: the next one, or the first after the tenth.
int nextLevelIndex(int index);
// "Min : Sec" as the level-complete screen shows it: no leading zeros ("1 : 5").
std::string levelTimeText(int minutes, int seconds);
// "LEVEL n" for the 0-based `index`.
std::string levelLabel(int index);

// The level-complete screen: level number, coin balance, time taken; main menu, replay, next.
class LevelCompleteHandler : public LevelEndScreen {
  public:
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Text> TimeText;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;

    void GoToNextLevel();
};

}  // namespace game
