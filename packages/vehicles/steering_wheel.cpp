#include "packages/vehicles/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_system.h"

namespace vehicles {

void SteeringWheel::onDisable() {
    angle_ = 0;
    grabbed_ = false;
    show();
}

float SteeringWheel::steer(const TouchInput::Press& press, float dt) {
    auto* rect = gameObject().getComponent<engine::RectTransform>();
    if (press.held && rect) {
        const engine::UiSystem& ui = engine().service<engine::UiSystem>();
        const engine::UiRect screen = ui.toScreen(rect->worldRect());
        const engine::Vec2 v = press.position - screen.center();  // y down
        const float radius = 0.5f * std::min(screen.width(), screen.height());
        // Near the hub the direction is meaningless: hold the wheel where it is.
        if (glm::length(v) > deadRadius * radius) {
            const float a = glm::degrees(std::atan2(v.x, -v.y));  // clockwise from straight up
            if (grabbed_)
                angle_ = std::clamp(angle_ + engine::wrapDegrees(a - grabAngle_), -maxAngle, maxAngle);
            grabAngle_ = a;
            grabbed_ = true;
        }
    } else {
        grabbed_ = false;
        const float back = returnSpeed * dt;
        angle_ = std::abs(angle_) <= back ? 0.f : angle_ - std::copysign(back, angle_);
    }
    show();
    return maxAngle > 0 ? angle_ / maxAngle : 0.f;
}

void SteeringWheel::show() {
    // The wheel's own image turns (clockwise on screen is a negative turn about Z).
    if (owner()) gameObject().transform().setLocalEulerAngles(engine::Vec3(0, 0, -angle_));
    const float r = glm::radians(angle_);
    if (auto* m = marker.get()) m->anchoredPosition = engine::Vec2(std::sin(r), std::cos(r)) * markerRadius;
    if (auto* a = arc.get()) {
        a->fillAmount = std::abs(angle_) / 360.f;
        a->fillClockwise = angle_ >= 0;
    }
}

}  // namespace vehicles
