/*
 * Sets the active player car's fuel once at start, with negative litres giving an empty tank.
 */
#include "packages/vehicles/starting_fuel.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace vehicles {

void StartingFuel::start() {
    CarController* car = engine().service<VehicleScene>().activePlayerCar();
    if (!car) return;
    car->fuel = std::clamp(litres, 0.f, car->fuelCapacity);
}

}  // namespace vehicles
