/*
 * Parks the element at its offset on waking, then moves it back towards rest by the eased share of
 * the time run.
 */
#include "packages/slide_in/slide_in.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace slide_in {

void SlideIn::awake() {
    rest_ = gameObject().transform().localPosition();
    gameObject().transform().setLocalPosition(rest_ + engine::Vec3(offset, 0.f));
}

void SlideIn::update() {
    if (finished_ || !(startAnimation || playOnEnable)) return;
    elapsed_ += static_cast<float>(engine().time().unscaledDeltaTime);
    // A duration of zero or less finishes on the first running update.
    const float t = duration > 0 ? std::clamp((elapsed_ - delay) / duration, 0.f, 1.f) : 1.f;
    const float k = tween::ease(
        static_cast<tween::Ease>(std::clamp(ease, 0, static_cast<int>(tween::Ease::InOutBounce))), t);
    // OutBack takes k past 1, so the element overshoots before settling.
    gameObject().transform().setLocalPosition(rest_ + engine::Vec3(offset, 0.f) * (1.f - k));
    if (t >= 1.f) {
        finished_ = true;
        startAnimation = false;
    }
}

}  // namespace slide_in
