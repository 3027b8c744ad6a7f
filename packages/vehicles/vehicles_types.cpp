#include "packages/vehicles/vehicles_types.h"

#include "engine/core/types.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/chase_camera.h"

namespace vehicles {

void registerTypes(engine::TypeRegistry& t) {
    t.add<CarController>("CarController").op("KillOrStartEngine", &CarController::KillOrStartEngine);
    t.add<ChaseCamera>("ChaseCamera");
}

}  // namespace vehicles
