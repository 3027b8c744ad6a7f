/*
 * Shows a panel while its count is positive, tagged objects exist in the scene, or, if so
 * configured, the player flies a helicopter. The count and the vehicle are checked live, but the
 * tag search result is cached in zones_ and renewed at intervals.
 */
#include "packages/hud/counter_panel.h"

#include <charconv>

#include "engine/core/engine.h"
#include "engine/ui/graphics.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/hud/hud_panel.h"
#include "packages/vehicles/vehicle_scene.h"

namespace hud {

void CounterPanel::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, panel);
    CP_FIELD(v, count);
    CP_FIELD(v, zoneTag);
    CP_FIELD(v, whileFlying);
    CP_FIELD(v, searchInterval);
}

// The whole text must be one number: "12" passes, while "3/5", "+3", an empty text and a number
// too large for long long do not.
bool CounterPanel::countsAboveZero(const std::string& text) {
    long long n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    return ec == std::errc{} && ptr == end && n > 0;
}

bool CounterPanel::zonesStand() const {
    return !zoneTag.empty() && engine().findWithTag(zoneTag);
}

bool CounterPanel::flying() const {
    if (!whileFlying) return false;
    engine::GameObject* v = engine().service<vehicles::VehicleScene>().activePlayerVehicle();
    return v && v->getComponent<helicopter::HelicopterController>();
}

void CounterPanel::start() {
    // Searched at once, so the first display does not wait out an interval.
    zones_ = zonesStand();
    untilSearch_ = searchInterval;
    showPanel(panel, zones_ || flying() || (count.get() && countsAboveZero(count.get()->text)));
}

void CounterPanel::update() {
    const engine::Text* label = count.get();
    if (label && countsAboveZero(label->text)) {
        showPanel(panel, true);
        // The search timer stands still meanwhile, so zones_ keeps its older answer until the
        // remaining wait has run out.
        return;
    }
    // Looking through the scene is the costly part: only now and then.
    untilSearch_ -= engine().time().unscaledDeltaTime;
    if (untilSearch_ <= 0) {
        untilSearch_ = searchInterval;
        zones_ = zonesStand();
    }
    showPanel(panel, zones_ || flying());
}

}  // namespace hud
