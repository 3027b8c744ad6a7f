#include "game/gameplay/controls_script.h"

namespace game {

void ControlsScript::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Index);
}

void ControlsScript::start() {}

void ControlsScript::onTriggerEnter(engine::Collider&) {}

void ControlsScript::onTriggerStay(engine::Collider&) {}

void ControlsScript::onTriggerExit(engine::Collider&) {}

}  // namespace game
