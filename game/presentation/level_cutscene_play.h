#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

// A mid-level cutscene that stops on a question: 7.5 real seconds after it starts, game time
// stops and `WhatHappens` (the panel with the choice buttons) shows; any choice resumes game
// time and ends the cutscene `destroyTimer` real seconds later. Whenever its object goes, play
// resumes through the current mission.
class LevelCutscenePlay : public engine::Behaviour {
  public:
    static constexpr double kQuestionAfter = 7.5;  // real seconds

    engine::Ref<engine::GameObject> WhatHappens;
    float destroyTimer = 3;  // real seconds after the choice

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;

    // Every choice button; which one does not matter.
    void selectchoice();

  private:
    engine::Routine Question();
    engine::Routine DestroyMe();
};

}  // namespace game
