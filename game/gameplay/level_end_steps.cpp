#include "game/gameplay/level_end_steps.h"

#include "engine/core/engine.h"
#include "game/core/manager.h"
#include "game/gameplay/mission_clock.h"
#include "packages/traffic/traffic_manager.h"
#include "packages/vehicles/skidmarks.h"
#include "packages/vehicles/vehicle_scene.h"

namespace game {

void removeLevelTraffic(engine::Engine& e) {
    traffic::removeTraffic(e);
}

void cleanSkidmarks(engine::Engine& e) {
    auto& scene = e.service<vehicles::VehicleScene>();
    if (!scene.activePlayerVehicle()) return;
    if (vehicles::Skidmarks* marks = scene.skidmarks()) marks->CleanSkidmarks();
}

void stopClock() {
    if (Clock* clock = Clock::instance().get()) clock->stop();
}

}  // namespace game
