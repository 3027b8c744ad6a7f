#include "packages/vehicles/car_controller.h"

namespace vehicles {

void CarController::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    engine::field(v, "engineRunning", engineRunning);
    engine::field(v, "useFuelConsumption", useFuelConsumption);
    engine::field(v, "fuelConsumptionRate", fuelConsumptionRate);
    engine::field(v, "fuel", fuel);
}

}  // namespace vehicles
