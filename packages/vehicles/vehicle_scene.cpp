/*
 * Answers the vehicles' questions about the scene through callbacks the game installs. Player
 * lookups ask the callback afresh, so a respawn is picked up, while the skidmarks manager is
 * remembered between calls.
 */
#include "packages/vehicles/vehicle_scene.h"

#include "engine/core/engine.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/skidmarks.h"

namespace vehicles {

engine::GameObject* VehicleScene::activePlayerVehicle() const {
    engine::GameObject* o = player_ ? player_() : nullptr;
    // An object about to be destroyed or switched off counts as no vehicle.
    if (!o || o->destroyPending() || !o->activeInHierarchy()) return nullptr;
    return o;
}

bool VehicleScene::soundOn() const {
    return (!sound_ || sound_()) && engine().timeScale() > 0;
}

CarController* VehicleScene::activePlayerCar() const {
    engine::GameObject* o = activePlayerVehicle();
    return o ? o->getComponent<CarController>() : nullptr;
}

Skidmarks* VehicleScene::skidmarks() {
    // Looked up once a frame at most: every sliding tyre asks.
    if (Skidmarks* s = skidmarks_.get(); s && s->isActiveAndEnabled()) return s;
    const std::uint64_t frame = engine().time().frameCount;
    // A search that finds nothing is not repeated until the next frame; the initial value lets
    // frame 0 search.
    if (searchedFrame_ != frame) {
        searchedFrame_ = frame;
        skidmarks_ = engine::Ref<Skidmarks>(engine().findObjectOfType<Skidmarks>());
    }
    return skidmarks_.get();
}

}  // namespace vehicles
