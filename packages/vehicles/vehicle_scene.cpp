#include "packages/vehicles/vehicle_scene.h"

#include "engine/core/engine.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/skidmarks.h"

namespace vehicles {

engine::GameObject* VehicleScene::activePlayerVehicle() const {
    engine::GameObject* o = player_ ? player_() : nullptr;
    if (!o || o->destroyPending() || !o->activeInHierarchy()) return nullptr;
    return o;
}

CarController* VehicleScene::activePlayerCar() const {
    engine::GameObject* o = activePlayerVehicle();
    return o ? o->getComponent<CarController>() : nullptr;
}

Skidmarks* VehicleScene::skidmarks() const {
    return engine().findObjectOfType<Skidmarks>();
}

}  // namespace vehicles
