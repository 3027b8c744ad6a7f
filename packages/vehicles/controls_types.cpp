/*
 * Adds the driving control components and the chase camera to a type registry, each under a fixed
 * string; templates refer to those strings, so changing one breaks the templates that use it.
 */
#include "packages/vehicles/controls_types.h"

#include "engine/core/types.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/mobile_controls.h"
#include "packages/vehicles/steering_wheel.h"
#include "packages/vehicles/tilt_steering.h"
#include "packages/vehicles/touch_input.h"

namespace vehicles {

void registerControlsTypes(engine::TypeRegistry& t) {
    t.add<ChaseCamera>("ChaseCamera");
    t.add<MobileControls>("MobileControls");
    t.add<TouchInput>("TouchInput");
    t.add<SteeringWheel>("SteeringWheel");
    t.add<TiltSteering>("TiltSteering");
}

}  // namespace vehicles
