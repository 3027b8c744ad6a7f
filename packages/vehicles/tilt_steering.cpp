/*
 * Turns the pointer's horizontal place in the window into steering, which the knob shows.
 * onEnable() recentres it, and steer() holds the last value while the pointer is over a UI
 * control.
 */
#include "packages/vehicles/tilt_steering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace vehicles {

void TiltSteering::onEnable() {
    seen_ = false;
    steer_ = 0;
    if (auto* k = indicator.get()) k->anchoredPosition.x = 0;
}

float TiltSteering::steer() {
    const engine::Input& in = engine().service<engine::Input>();
    for (const engine::PointerEvent& e : in.pointerEvents())
        if (e.pointerId == -1) seen_ = true;
    const bool overControl =
        static_cast<bool>(engine().service<engine::UiSystem>().raycast(in.pointerPosition()));
    if (seen_ && !overControl && in.screenWidth() > 0) {
        const float half = 0.5f * static_cast<float>(in.screenWidth());
        const float off = std::clamp((in.pointerPosition().x - half) / half, -1.f, 1.f);
        // The floor avoids dividing by zero when fullTilt does not exceed deadZone.
        const float span = std::max(fullTilt - deadZone, 1e-3f);
        // With the defaults, an offset of -0.38 gives (0.38 - 0.06) / 0.64 = 0.5, so -0.5.
        steer_ = std::copysign(std::clamp((std::abs(off) - deadZone) / span, 0.f, 1.f), off);
    }
    if (auto* k = indicator.get()) k->anchoredPosition.x = steer_ * indicatorRange;
    return steer_;
}

}  // namespace vehicles
