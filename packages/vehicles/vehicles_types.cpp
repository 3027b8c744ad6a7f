/*
 * Hands the type registry the vehicle package's component classes, each under a string equal to
 * its class name, and for CarController, PoliceSiren and Skidmarks also pairs operation names with
 * the member functions that carry them out.
 */
#include "packages/vehicles/vehicles_types.h"

#include "engine/core/types.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/impact_sparks.h"
#include "packages/vehicles/mobile_controls.h"
#include "packages/vehicles/police_siren.h"
#include "packages/vehicles/skidmarks.h"
#include "packages/vehicles/starting_fuel.h"
#include "packages/vehicles/steering_wheel.h"
#include "packages/vehicles/tilt_steering.h"
#include "packages/vehicles/touch_input.h"
#include "packages/vehicles/vehicle_sound.h"
#include "packages/vehicles/world_edge.h"
#include "packages/vehicles/zone_counter.h"

namespace vehicles {

void registerTypes(engine::TypeRegistry& t) {
    // These strings are not tied to the C++ identifiers: renaming a class or method leaves them as
    // they are, so both must be changed together. WorldEdge::flies shows why it matters, as it
    // compares a registry name with a literal.
    t.add<CarController>("CarController")
        .op("KillOrStartEngine", &CarController::KillOrStartEngine)
        .op("StartEngine", &CarController::StartEngine);
    t.add<ChaseCamera>("ChaseCamera");
    t.add<PoliceSiren>("PoliceSiren").op("SetMode", &PoliceSiren::SetMode);
    t.add<Skidmarks>("Skidmarks").op("CleanSkidmarks", &Skidmarks::CleanSkidmarks);
    t.add<VehicleSound>("VehicleSound");
    t.add<ImpactSparks>("ImpactSparks");
    t.add<ZoneCounter>("ZoneCounter");
    t.add<StartingFuel>("StartingFuel");
    t.add<WorldEdge>("WorldEdge");
    // On-screen driving controls.
    t.add<MobileControls>("MobileControls");
    t.add<TouchInput>("TouchInput");
    t.add<SteeringWheel>("SteeringWheel");
    t.add<TiltSteering>("TiltSteering");
}

}  // namespace vehicles
