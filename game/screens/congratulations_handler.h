#pragma once
#include "engine/core/routine.h"
#include "game/core/popup_screen.h"

namespace game {

// The congratulations screen between a finished level and the level-complete screen: lights the
// mission's confetti, plays the fireworks and, five seconds of game time later, moves on.
class CongratulationsHandler : public PopupScreen {
  public:
    // Game seconds the screen stays before the level-complete screen.
    static constexpr double kHandOverSeconds = 5.0;

    void reflect(engine::FieldVisitor& v) override { PopupScreen::reflect(v); }
    void start() override;

  private:
    engine::Routine HandOver();
};

}  // namespace game
