/*
 * Turns a route into driver input for the car on the same object, once per physics step. The
 * distance to the player sets a pace, which scales the follower's cruise speed, and the follower
 * works out steering and speed from there. Without an active route the handbrake holds the car.
 */
#include "packages/minimap/route_driver.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "packages/minimap/route.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace minimap {

void RouteDriver::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, route);
    CP_FIELD(v, player);
    CP_FIELD(v, pacePlayer);
    CP_FIELD(v, cruiseSpeed);
    CP_FIELD(v, leadDistance);
}

void RouteDriver::onDisable() {
    if (auto* car = gameObject().getComponent<vehicles::CarController>()) car->setDriverInput({});
}

void RouteDriver::fixedUpdate() {
    auto* car = gameObject().getComponent<vehicles::CarController>();
    Route* r = route.get();
    if (!r) r = gameObject().getComponent<Route>();
    if (!car) return;
    if (!r || !r->active()) {
        vehicles::DriveInput hold;
        hold.handbrake = true;
        car->setDriverInput(hold);
        return;
    }
    float pace = 1;
    const engine::GameObject* p = player.get();
    // A level's escort knows its player only once the level has spawned one.
    if (!p && pacePlayer) p = engine().service<vehicles::VehicleScene>().activePlayerVehicle();
    if (p && leadDistance > 0) {
        const engine::Vec3 d = p->transform().position() - gameObject().transform().position();
        const float behind = glm::length(engine::Vec2(d.x, d.z));
        // With a lead of 35 m: full pace up to 35 m apart, half at 52.5 m, none from 70 m.
        pace = std::clamp((2 * leadDistance - behind) / leadDistance, 0.f, 1.f);
    }
    // At pace 0 the follower aims for 0 km/h and pulls the handbrake once the car is nearly still.
    follower_.cruiseSpeed = cruiseSpeed * pace;
    const RouteFollower::Pose pose = poseOf(gameObject());
    // The route is shared with the minimap: drive a copy so that both keep their own progress.
    RoutePath path = r->path();
    // Read before drive() renews the aim, so the gap is measured along the previous step's
    // direction.
    const float gap = gapAhead(engine(), gameObject(), follower_.aimDirection());
    car->setDriverInput(follower_.drive(path, pose, gap));
}

}  // namespace minimap
