#pragma once
#include <string>

#include "engine/core/routine.h"
#include "game/core/popup_screen.h"

namespace engine {
class Text;
}

namespace game {

// The objective of level `index` (0-based) of game mode `mode`, or null outside the lists.
const char* objectiveText(int mode, int index);
inline constexpr const char* kGreeting = "Hi officer,\n";

// Types `writer` into `label`, one character every 0.01 s of game time.
engine::Routine typeOut(engine::Ref<engine::Text> label, std::string writer);

// The objectives screen: greets the player, types the level's objective and starts the drive.
class ObjectivesHandler : public PopupScreen {
  public:
    engine::Ref<engine::Text> ObjText;
    engine::Ref<engine::Text> LevelNumber;
    int Index = 0;
    std::string writer;
    int modeNo = 0;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void ShowObjectives();
    void StartGameplayScreen();

  private:
    engine::Routine PlayText();
};

// Gives any text label the typed-out look.
class TypeWriter : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> txt;
    std::string writer;

    void reflect(engine::FieldVisitor& v) override;
    void start() override { TText(); }
    void TText();

  private:
    engine::Routine PlayText();
};

}  // namespace game
