#include "packages/vehicles/car_controller.h"

namespace vehicles {

void CarController::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, engineRunning);
    CP_FIELD(v, useFuelConsumption);
    CP_FIELD(v, fuelConsumptionRate);
    CP_FIELD(v, fuel);
}

}  // namespace vehicles
