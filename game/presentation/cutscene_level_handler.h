#pragma once
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

// A mid-level cutscene that removes itself after `destroyTimer` real seconds; whenever its
// object goes, play resumes through the current mission.
class CutsceneLevelHandler : public engine::Behaviour {
  public:
    float destroyTimer = 6;  // real seconds

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;

  private:
    engine::Routine DestroyMe();
};

}  // namespace game
