#include "game/presentation/cut_scene_handler.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/core/manager.h"

namespace game {

void CutSceneHandler::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, destroyTimer);
    CP_FIELD(v, Skip);
}

void CutSceneHandler::onStart() {
    startRoutine(DestoryMe());
    startRoutine(enablewithdelay());
}

engine::Routine CutSceneHandler::DestoryMe() {
    co_await engine::waitRealSeconds(destroyTimer);
    if (start) {
        engine().destroy(gameObject());
        start = false;
        handBack(true);
    } else {
        handBack(false);
        co_await engine::waitSeconds(kEndStays);
        engine().destroy(gameObject());
    }
}

// Game time: no skip while the game stands still.
engine::Routine CutSceneHandler::enablewithdelay() {
    co_await engine::waitSeconds(kSkipAfter);
    if (engine::GameObject* skip = Skip.get()) skip->setActive(true);
}

void CutSceneHandler::DestroyImediately() {
    // Destruction waits for the end of the frame; the timer must not hand back a second time
    // in between.
    stopAllRoutines();
    engine().destroy(gameObject());
    handBack(start);
}

void CutSceneHandler::handBack(bool startCutscene) {
    if (handedBack_) return;
    handedBack_ = true;
    if (engine::GameObject* skip = Skip.get()) skip->setActive(false);
    if (startCutscene) {
        Manager::StartObjectScreen();
        Manager::AfterStartCutScene();
    } else {
        Manager::StartCongratulationScreen();
    }
}

}  // namespace game
