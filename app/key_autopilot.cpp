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
constexpr float kTurnKey = 0.2f;
constexpr float kLiftKey = 0.3f;
// m/s over the wanted speed before it presses back to brake (short of it, letting go of
// forward slows the helicopter enough).
constexpr float kBackKeyMargin = 6.f;
}  // namespace

bool KeyAutopilot::due() {
    const double now = engine_.time().time;
    if (decidedAt_ >= 0 && now - decidedAt_ < kDecisionSeconds - 1e-6) return false;
    decidedAt_ = now;
    return true;
}

void KeyAutopilot::drive(const vehicles::DriveInput& wish, float forwardKmh) {
    if (!due()) return;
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

void KeyAutopilot::fly(const FlightWish& wish) {
    if (!due()) return;
    FlightKeys next;
    const float want = wish.wantedSpeed, now = wish.forwardSpeed;
    if (want > 0.5f && now < want)
        next.ahead = 1;
    else if ((want < -0.5f && now > want) || now > want + kBackKeyMargin)
        next.ahead = -1;
    next.turn = wish.input.turn > kTurnKey ? 1 : wish.input.turn < -kTurnKey ? -1 : 0;
    next.lift = wish.input.lift > kLiftKey ? 1 : wish.input.lift < -kLiftKey ? -1 : 0;
    press(next);
}

void KeyAutopilot::release() {
    press(Keys{});
    press(FlightKeys{});
    decidedAt_ = -1;
}

void KeyAutopilot::pressAxis(int held, int next, int negative, int positive) {
    if (next == held) return;
    if (held < 0) set(negative, false);
    if (held > 0) set(positive, false);
    if (next < 0) set(negative, true);
    if (next > 0) set(positive, true);
}

void KeyAutopilot::press(const FlightKeys& next) {
    pressAxis(flying_.ahead, next.ahead, B::FlyBack, B::FlyForward);
    pressAxis(flying_.turn, next.turn, B::FlyLeft, B::FlyRight);
    pressAxis(flying_.lift, next.lift, B::FlyDescend, B::FlyClimb);
    flying_ = next;
}

void KeyAutopilot::press(const Keys& next) {
    pressAxis(held_.steer, next.steer, B::DriveLeft, B::DriveRight);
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
