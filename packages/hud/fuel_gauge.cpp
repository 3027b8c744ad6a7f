/*
 * Shows the fuel of the player's car as a bar and a litre label, read afresh on each update. The
 * panel is hidden, and the widgets are left as they were, when there is no car or its
 * useFuelConsumption is off.
 */
#include "packages/hud/fuel_gauge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/graphics.h"
#include "packages/hud/hud_panel.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace hud {

void FuelGauge::reflect(engine::FieldVisitor& v) {
    Gauge::reflect(v);
    CP_FIELD(v, bar);
    CP_FIELD(v, fuelText);
    CP_FIELD(v, color);
    CP_FIELD(v, lowColor);
    CP_FIELD(v, lowShare);
}

float FuelGauge::tankShare(float fuel, float capacity) {
    // Written as a negated test so that a NaN capacity also reads 0.
    if (!(capacity > 0) || !std::isfinite(fuel)) return 0;
    return std::clamp(fuel / capacity, 0.f, 1.f);
}

void FuelGauge::update() {
    const vehicles::CarController* car = engine().service<vehicles::VehicleScene>().activePlayerCar();
    const bool burning = car && car->useFuelConsumption;
    showPanel(panel, burning);
    if (!burning) return;
    const float share = tankShare(car->fuel, car->fuelCapacity);
    if (engine::Image* b = bar.get()) {
        b->fillAmount = share;
        b->color = share < lowShare ? lowColor : color;
    }
    // Whole litres, rounded up: the gauge reads 0 only when the tank is dry.
    const float litres = std::isfinite(car->fuel) ? std::clamp(car->fuel, 0.f, 1e6f) : 0.f;
    // The small subtraction keeps a hair over a whole litre, such as 42.00005, from reading 43.
    if (engine::Text* t = fuelText.get())
        t->text = std::to_string(static_cast<int>(std::ceil(litres - 1e-4f))) + " L";
}

}  // namespace hud
