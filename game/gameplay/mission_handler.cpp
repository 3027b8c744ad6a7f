#include "game/gameplay/mission_handler.h"

namespace game {

bool MissionHandler::TruckDestination = false;

void MissionHandler::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Parts);
    CP_FIELD(v, SpawnPosition);
    CP_FIELD(v, SpawnRotation);
    CP_FIELD(v, confetti);
    CP_FIELD(v, cutscene);
    CP_FIELD(v, Level_Res);
    CP_FIELD(v, Car);
    CP_FIELD(v, Bike);
    CP_FIELD(v, Truck);
    CP_FIELD(v, Chinock);
    CP_FIELD(v, targets);
    CP_FIELD(v, ChinockController);
}

void MissionHandler::start() {}

void MissionHandler::PlayParts() {}

void MissionHandler::ShowCutScene() {}

void MissionHandler::EndCutscene() {}

void MissionHandler::LevelPlayManager() {}

}  // namespace game
