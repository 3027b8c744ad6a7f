#include "packages/hud/counter_panel.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/ui/graphics.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/helicopter/ring_sequence.h"
#include "packages/hud/hud_panel.h"
#include "packages/vehicles/vehicle_scene.h"

namespace hud {

void CounterPanel::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, panel);
    CP_FIELD(v, count);
    CP_FIELD(v, total);
    CP_FIELD(v, zoneTag);
    CP_FIELD(v, whileFlying);
    CP_FIELD(v, searchInterval);
}

bool CounterPanel::countsAboveZero(const std::string& text) {
    return countOf(text) > 0;
}

int CounterPanel::countOf(const std::string& text) {
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    return ec == std::errc{} && ptr == end && n > 0 ? n : 0;
}

std::string CounterPanel::withTotal(int counted, int total) {
    return std::to_string(counted) + "/" + std::to_string(std::max(counted, total));
}

bool CounterPanel::zonesStand() const {
    return !zoneTag.empty() && engine().findWithTag(zoneTag);
}

void CounterPanel::search() {
    if (total.get() && whileFlying) {
        // A ring course's length is its sequence's.
        const auto* rings = engine().findObjectOfType<helicopter::RingSequence>();
        total_ = rings ? static_cast<int>(rings->rings.size()) : 0;
    }
    if (total.get() && !zoneTag.empty()) {
        const int standing = static_cast<int>(engine().findAllWithTag(zoneTag).size());
        zones_ = standing > 0;
        // Counted when looked: a zone taken since the last look is in the count and gone from the scene.
        total_ = (count.get() ? countOf(count.get()->text) : 0) + standing;
    } else {
        zones_ = zonesStand();
    }
}

void CounterPanel::showTotal() {
    engine::Text* t = total.get();
    const engine::Text* label = count.get();
    if (!t || !label) return;
    // Nothing to count towards (a flight with no rings): no total.
    std::string shown = total_ > 0 ? withTotal(countOf(label->text), total_) : std::string();
    if (t->text != shown) t->text = std::move(shown);
}

bool CounterPanel::flying() const {
    if (!whileFlying) return false;
    engine::GameObject* v = engine().service<vehicles::VehicleScene>().activePlayerVehicle();
    return v && v->getComponent<helicopter::HelicopterController>();
}

void CounterPanel::start() {
    search();
    showTotal();
    untilSearch_ = searchInterval;
    showPanel(panel, zones_ || flying() || (count.get() && countsAboveZero(count.get()->text)));
}

void CounterPanel::update() {
    // Looking through the scene is the costly part: only now and then.
    untilSearch_ -= engine().time().unscaledDeltaTime;
    const bool due = untilSearch_ <= 0;
    if (due) untilSearch_ = searchInterval;
    const engine::Text* label = count.get();
    if (label && countsAboveZero(label->text)) {
        // Still counting what stands, for the total.
        if (due && total.get()) search();
        showTotal();
        showPanel(panel, true);
        return;
    }
    if (due) search();
    showTotal();
    showPanel(panel, zones_ || flying());
}

}  // namespace hud
