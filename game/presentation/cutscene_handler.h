#pragma once
#include "engine/core/component.h"

namespace game {

// A cutscene object that times and removes itself and hands back when it ends.
class CutsceneHandler : public engine::Behaviour {
public:
    // Which way to hand back: true after a mission's own cutscene, false after an end cutscene.
    static bool start;
};

}  // namespace game
