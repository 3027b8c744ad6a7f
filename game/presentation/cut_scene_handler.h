#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/session.h"

namespace game {

// The engine's start hook under another name, so that CutSceneHandler can keep its static
// flag called `start`.
class CutSceneStartHook : public engine::Behaviour {
  public:
    void start() final { onStart(); }

  protected:
    virtual void onStart() = 0;
};

// A start or level-end cutscene that times and removes itself. It ends `destroyTimer` real
// seconds after it starts (so also while the game stands still) or at once through `Skip`,
// which appears after 0.5 game seconds. A start cutscene hands back to the objectives screen
// and rebuilds the mission and the vehicle; an end cutscene shows the congratulations screen
// and stays 5 more game seconds when its timer ran out.
class CutSceneHandler : public CutSceneStartHook {
  public:
    // Which way to hand back: true after a mission's own cutscene, false after an end cutscene.
    static constexpr SessionFlag<&SessionState::cutSceneStart> start{};

    static constexpr double kSkipAfter = 0.5;  // game seconds
    static constexpr double kEndStays = 5;     // game seconds after the congratulations screen

    float destroyTimer = 25;  // real seconds
    engine::Ref<engine::GameObject> Skip;

    void reflect(engine::FieldVisitor& v) override;

    // The skip button.
    void DestroyImediately();

  private:
    void onStart() override;
    engine::Routine DestoryMe();
    engine::Routine enablewithdelay();
    // Objectives screen and rebuild, or the congratulations screen; never twice per cutscene.
    void handBack(bool startCutscene);

    bool handedBack_ = false;
};

}  // namespace game
