#include "packages/hud/turn_distance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/graphics.h"
#include "packages/minimap/route.h"

namespace hud {

void TurnDistance::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, distanceText);
}

std::string TurnDistance::label(float metres) {
    if (metres < 0) return {};
    const int tens = std::max(1, static_cast<int>(std::lround(metres / 10.f)));
    return std::to_string(tens * 10) + " m";
}

void TurnDistance::onEnable() {
    // The hint shows for a moment at a time: the route of now, not of the last hint.
    route_.reset();
}

void TurnDistance::update() {
    minimap::Route* r = route_.get();
    if (!r || !r->active()) {
        r = minimap::activeRoute(engine());
        route_ = engine::Ref<minimap::Route>(r);
    }
    const std::string text = label(r ? r->distanceToJunction() : -1.f);
    if (engine::Text* t = distanceText.get(); t && t->text != text) t->text = text;
}

}  // namespace hud
