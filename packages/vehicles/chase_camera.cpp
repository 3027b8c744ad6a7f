#include "packages/vehicles/chase_camera.h"

#include "engine/core/engine.h"
#include "packages/vehicles/car_controller.h"

namespace vehicles {

void ChaseCamera::lateUpdate() {
    CarController* car = engine().findObjectOfType<CarController>();
    if (!car) return;
    const engine::Transform& target = car->gameObject().transform();
    // Behind along the vehicle's heading only, so pitch and roll of the body do not swing the view.
    engine::Vec3 back = -target.forward();
    back.y = 0;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : engine::Vec3(0, 0, -1);
    const engine::Vec3 focus = target.position() + engine::Vec3(0, 1, 0);
    engine::Transform& self = gameObject().transform();
    self.setPosition(target.position() + back * thirdPersonDistance + engine::Vec3(0, thirdPersonHeight, 0));
    self.setRotation(engine::lookRotation(focus - self.position()));
}

}  // namespace vehicles
