#include "game/gameplay/level_controller_handler.h"

#include "engine/ui/graphics.h"

namespace game {

float LevelController_Handler::Totaltime = 0;
bool LevelController_Handler::Stoptexttimer = false;

void LevelController_Handler::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Level_Index);
    CP_FIELD(v, realstartingtime);
    CP_FIELD(v, seconds);
    CP_FIELD(v, Countertext);
}

void LevelController_Handler::start() {}

void LevelController_Handler::update() {}

void LevelController_Handler::onTriggerEnter(engine::Collider&) {}

void LevelController_Handler::onTriggerExit(engine::Collider&) {}

}  // namespace game
