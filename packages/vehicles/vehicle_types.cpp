/*
 * Puts the vehicle behaviours and their named operations into the engine's type registry, then
 * requests two services from the engine. It all happens in one call, and no state is kept here.
 */
#include "packages/vehicles/vehicle_types.h"

#include "engine/core/engine.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/key_drive_input.h"
#include "packages/vehicles/police_siren.h"
#include "packages/vehicles/skidmarks.h"
#include "packages/vehicles/vehicle_scene.h"
#include "packages/vehicles/vehicle_sound.h"
#include "packages/vehicles/zone_counter.h"

namespace vehicles {

void registerVehicleTypes(engine::Engine& engine) {
    auto& t = engine.types();
    t.add<CarController>("CarController");
    // An operation is tied to its type by repeating both the template argument and the registered
    // name, so the two must match the add call before it.
    t.op<CarController>("CarController", "KillOrStartEngine", &CarController::KillOrStartEngine);
    t.op<CarController>("CarController", "StartEngine", &CarController::StartEngine);
    t.add<ChaseCamera>("ChaseCamera");
    t.add<PoliceSiren>("PoliceSiren");
    t.op<PoliceSiren>("PoliceSiren", "SetMode", &PoliceSiren::SetMode);
    t.add<Skidmarks>("Skidmarks");
    t.op<Skidmarks>("Skidmarks", "CleanSkidmarks", &Skidmarks::CleanSkidmarks);
    t.add<VehicleSound>("VehicleSound");
    t.add<ZoneCounter>("ZoneCounter");
    // The results are dropped: both calls are made only for their effect on the engine.
    engine.service<VehicleScene>();
    engine.service<KeyDriveInput>();
}

}  // namespace vehicles
