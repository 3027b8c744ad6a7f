#include "game/presentation/cutscene_level_handler.h"

#include "engine/core/engine.h"
#include "game/core/manager.h"
#include "game/gameplay/mission_handler.h"

namespace game {

void CutsceneLevelHandler::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, destroyTimer);
}

void CutsceneLevelHandler::start() {
    startRoutine(DestroyMe());
}

// Real time: the cutscene ends on time even while the game stands still.
engine::Routine CutsceneLevelHandler::DestroyMe() {
    co_await engine::waitRealSeconds(destroyTimer);
    engine().destroy(gameObject());
}

// Also when the level is left or the scene replaced while the cutscene plays.
void CutsceneLevelHandler::onDestroy() {
    if (MissionHandler* mission = Manager::Mission().get()) mission->EndCutscene();
}

}  // namespace game
