/*
 * Registers the bike controller and the chase camera under their type names, with the controller's
 * InitializeSounds exposed as a named operation.
 */
#include "packages/motorcycle/motorcycle_types.h"

#include "engine/core/types.h"
#include "packages/motorcycle/bike_camera.h"
#include "packages/motorcycle/bike_controller.h"

namespace motorcycle {

void registerTypes(engine::TypeRegistry& t) {
    t.add<BikeController>("BikeController").op("InitializeSounds", &BikeController::InitializeSounds);
    t.add<BikeChaseCamera>("BikeChaseCamera");
}

}  // namespace motorcycle
