/*
 * Watches the active player car each frame, shows the notice while it is dry with its engine off,
 * and fails the level once it has rested long enough.
 */
#include "game/gameplay/out_of_fuel.h"

#include "engine/core/engine.h"
#include "game/gameplay/game_play_manager.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace game {

void OutOfFuel::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, notice);
    CP_FIELD(v, failAfter);
    CP_FIELD(v, restKmh);
}

void OutOfFuel::show(bool on) {
    if (engine::GameObject* n = notice.get(); n && n->activeSelf() != on) n->setActive(on);
}

void OutOfFuel::update() {
    const vehicles::CarController* car = engine().service<vehicles::VehicleScene>().activePlayerCar();
    const bool dry = !failed_ && car && car->useFuelConsumption && car->fuel <= 0 && !car->engineRunning;
    show(dry);
    // Rolling again restarts the count: two seconds at rest, a short roll, then the full failAfter
    // once more.
    if (!dry || car->speedKmh() >= restKmh) {
        still_ = 0;
        return;
    }
    still_ += engine().time().deltaTime;
    if (still_ < failAfter) return;
    if (GamePlayManager* screen = GamePlayManager::instance().get()) {
        // Set only when a screen was there to take the failure; otherwise the next frame tries
        // again.
        failed_ = true;
        show(false);
        screen->onLevelFAil();
    }
}

}  // namespace game
