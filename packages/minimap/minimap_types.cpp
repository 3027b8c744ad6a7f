/*
 * Enters the package's component classes in the engine's type registry, each under a text name,
 * and binds one named operation to a method of the vehicle reset component.
 */
#include "packages/minimap/minimap_types.h"

#include "engine/core/types.h"
#include "packages/minimap/minimap_camera.h"
#include "packages/minimap/minimap_renderer.h"
#include "packages/minimap/route.h"
#include "packages/minimap/route_driver.h"
#include "packages/minimap/vehicle_reset.h"

namespace minimap {

void registerTypes(engine::TypeRegistry& t) {
    t.add<Route>("Route");
    t.add<RouteDriver>("RouteDriver");
    t.add<VehicleReset>("VehicleReset").op("ResetVehicle", &VehicleReset::ResetVehicle);
    t.add<MinimapCamera>("MinimapCamera");
    t.add<MinimapRenderer>("MinimapRenderer");
}

}  // namespace minimap
