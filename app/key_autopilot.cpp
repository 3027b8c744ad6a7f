#include "app/key_autopilot.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"

namespace app {

namespace {
using B = engine::KeyBindings;
// Below these shares of the axis a key player would not press at all.
constexpr float kSteerKey = 0.2f;
constexpr float kThrottleKey = 0.15f;
constexpr float kBrakeKey = 0.15f;
}  // namespace

void KeyAutopilot::drive(const vehicles::DriveInput& wish, float forwardKmh) {
    const double now = engine_.time().time;
    if (decidedAt_ >= 0 && now - decidedAt_ < kDecisionSeconds - 1e-6) return;
    decidedAt_ = now;
    Keys next;
    next.steer = wish.steer > kSteerKey ? 1 : wish.steer < -kSteerKey ? -1 : 0;
    next.throttle = wish.throttle > kThrottleKey;
    next.brake = wish.brake > kBrakeKey;
    // The handbrake the autopilot holds at the end becomes the brake while the car still rolls
    // forward; standing, the car holds itself with no key down.
    if (wish.handbrake && !next.throttle && forwardKmh > 2.f) next.brake = true;
    if (next.throttle && next.brake) next.brake = false;
    press(next);
}

void KeyAutopilot::release() {
    press(Keys{});
    decidedAt_ = -1;
}

void KeyAutopilot::press(const Keys& next) {
    if (next.steer != held_.steer) {
        if (held_.steer < 0) set(B::DriveLeft, false);
        if (held_.steer > 0) set(B::DriveRight, false);
        if (next.steer < 0) set(B::DriveLeft, true);
        if (next.steer > 0) set(B::DriveRight, true);
    }
    if (next.throttle != held_.throttle) set(B::DriveThrottle, next.throttle);
    if (next.brake != held_.brake) set(B::DriveBrake, next.brake);
    held_ = next;
}

void KeyAutopilot::set(int action, bool down) {
    auto& keys = engine_.service<B>();
    const auto a = static_cast<B::Action>(action);
    std::string key = keys.bound(a, B::Key1);
    if (key == B::kNone) key = keys.bound(a, B::Key2);
    if (key == B::kNone) return;  // an action with no key: a key player could not press it either
    engine_.service<engine::Input>().queueKey(key, down);
}

}  // namespace app
