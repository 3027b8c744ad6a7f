/*
 * Registers this package's behaviours with the engine's type registry, each under a string that
 * equals its class name. The strings stand apart from the classes, so renaming a class leaves its
 * registered name unchanged until it is edited here.
 */
#include "packages/hud/hud_types.h"

#include "engine/core/types.h"
#include "packages/hud/altimeter.h"
#include "packages/hud/counter_panel.h"
#include "packages/hud/fuel_gauge.h"
#include "packages/hud/hide_while_paused.h"
#include "packages/hud/reset_fade.h"
#include "packages/hud/road_notice.h"
#include "packages/hud/speedometer.h"
#include "packages/hud/turn_distance.h"

namespace hud {

void registerTypes(engine::TypeRegistry& t) {
    t.add<Speedometer>("Speedometer");
    t.add<RoadNotice>("RoadNotice");
    t.add<ResetFade>("ResetFade");
    t.add<Altimeter>("Altimeter");
    t.add<FuelGauge>("FuelGauge");
    t.add<CounterPanel>("CounterPanel");
    t.add<HideWhilePaused>("HideWhilePaused");
    t.add<TurnDistance>("TurnDistance");
}

}  // namespace hud
