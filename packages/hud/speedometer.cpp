#include "packages/hud/speedometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/graphics.h"
#include "packages/hud/hud_panel.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace hud {

void Speedometer::reflect(engine::FieldVisitor& v) {
    Gauge::reflect(v);
    CP_FIELD(v, speedText);
    CP_FIELD(v, arc);
    CP_FIELD(v, needle);
    CP_FIELD(v, fullScale);
    CP_FIELD(v, sweepDegrees);
}

float Speedometer::dialShare(float kmh, float scale) {
    if (!(scale > 0) || !std::isfinite(kmh)) return 0;
    return std::clamp(kmh / scale, 0.f, 1.f);
}

void Speedometer::update() {
    const vehicles::CarController* car = engine().service<vehicles::VehicleScene>().activePlayerCar();
    showPanel(panel, car != nullptr);
    if (!car) return;
    const float kmh = std::abs(car->speedKmh());
    // Backing up reads "R" before the speed, as a gear display does.
    const bool reversing = car->forwardKmh() < -1.f;
    if (engine::Text* t = speedText.get())
        t->text = (reversing ? "R " : "") + std::to_string(static_cast<int>(kmh));
    const float share = dialShare(kmh, fullScale > 0 ? fullScale : car->topSpeed);
    const float sweep = std::clamp(sweepDegrees, 0.f, 360.f);
    // The arc's fill starts at the bottom; the gap's first half is drawn empty in its sprite.
    if (engine::Image* a = arc.get()) a->fillAmount = ((360.f - sweep) / 2.f + share * sweep) / 360.f;
    if (engine::GameObject* n = needle.get())
        n->transform().setLocalEulerAngles({0.f, 0.f, sweep / 2.f - share * sweep});
}

}  // namespace hud
