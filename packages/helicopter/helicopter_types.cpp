/*
 * Registers the package's four behaviours by name in the given type registry; only the flight
 * controller also exposes operations, so its engine can be started and stopped by name, while the
 * others are registered bare.
 */
#include "packages/helicopter/helicopter_types.h"

#include "engine/core/types.h"
#include "packages/helicopter/flight_controls.h"
#include "packages/helicopter/flight_stick.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/helicopter/ring_sequence.h"

namespace helicopter {

void registerTypes(engine::TypeRegistry& t) {
    t.add<HelicopterController>("HelicopterController")
        .op("StartEngine", &HelicopterController::StartEngine)
        .op("StopEngine", &HelicopterController::StopEngine);
    t.add<FlightControls>("FlightControls");
    t.add<FlightStick>("FlightStick");
    t.add<RingSequence>("RingSequence");
}

}  // namespace helicopter
