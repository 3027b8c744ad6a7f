/*
 * Converts a finger's push on a touch panel into a stick deflection that other code polls through
 * value(). Pointer events, subscribed once in start, write the deflection; update only draws the
 * knob from it. Release and disabling both return it to zero.
 */
#include "packages/helicopter/flight_stick.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"

namespace helicopter {

void FlightStick::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, travel);
    CP_FIELD(v, knob);
}

void FlightStick::start() {
    auto* area = gameObject().getComponent<engine::PointerArea>();
    // The flag keeps a second start from adding the handlers twice.
    if (!area || subscribed_) return;
    subscribed_ = true;
    area->down.add(*this, [this](const engine::PointerData& d) { moved(d.pressPosition, d.position); });
    area->drag.add(*this, [this](const engine::PointerData& d) { moved(d.pressPosition, d.position); });
    area->up.add(*this, [this](const engine::PointerData&) { value_ = {0.f, 0.f}; });
}

void FlightStick::update() {
    // The knob moves in the canvas's reference units, up positive like the value.
    if (engine::RectTransform* k = knob.get()) k->anchoredPosition = value_ * travel;
}

void FlightStick::onDisable() {
    // Hidden mid-push, the stick may get no release event, so it is centred here.
    value_ = {0.f, 0.f};
    if (engine::RectTransform* k = knob.get()) k->anchoredPosition = {0.f, 0.f};
}

void FlightStick::moved(engine::Vec2 from, engine::Vec2 to) {
    const float scale = static_cast<float>(engine().service<engine::Input>().screenHeight()) / 1080.f;
    // At 2160 lines and a travel of 110 the reach is 220 pixels, so a push of 110 reads 0.5. The
    // floor of 1 prevents division by zero.
    const float reach = std::max(1.f, travel * scale);
    // Screen y grows downwards; the stick's y grows upwards.
    engine::Vec2 v((to.x - from.x) / reach, (from.y - to.y) / reach);
    const float len = glm::length(v);
    // Limits the length, not each axis: a push of (1, 1) becomes about (0.71, 0.71), keeping its
    // direction.
    if (len > 1.f) v /= len;
    value_ = v;
}

}  // namespace helicopter
