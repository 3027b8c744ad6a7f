/*
 * Start runs a timed question and selectchoice starts the timed removal; both waits use real
 * seconds, so a changed time scale does not stretch them. Ending the cutscene sits in onDestroy,
 * so it does not depend on a choice having been made.
 */
#include "game/presentation/level_cutscene_play.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/core/manager.h"
#include "game/gameplay/mission_handler.h"

namespace game {

void LevelCutscenePlay::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, WhatHappens);
    CP_FIELD(v, destroyTimer);
}

void LevelCutscenePlay::start() {
    // Clears any scale left behind by earlier play.
    engine().setTimeScale(1);
    startRoutine(Question());
}

engine::Routine LevelCutscenePlay::Question() {
    co_await engine::waitRealSeconds(kQuestionAfter);
    engine().setTimeScale(0);
    if (engine::GameObject* panel = WhatHappens.get()) panel->setActive(true);
}

void LevelCutscenePlay::selectchoice() {
    // Time must run again even if the panel is gone.
    engine().setTimeScale(1);
    if (engine::GameObject* panel = WhatHappens.get()) panel->setActive(false);
    startRoutine(DestroyMe());
}

engine::Routine LevelCutscenePlay::DestroyMe() {
    co_await engine::waitRealSeconds(destroyTimer);
    engine().destroy(gameObject());
}

void LevelCutscenePlay::onDestroy() {
    if (MissionHandler* mission = Manager::Mission().get()) mission->EndCutscene();
}

}  // namespace game
