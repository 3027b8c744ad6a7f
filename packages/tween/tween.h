#pragma once
// Tweens: move an object or fade a graphic over a time, with the usual Penner easings, a
// completion callback and kill. Driven by the engine after every frame's updates, in game
// time (stands still at time scale 0) or in real time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {
class GameObject;
class Graphic;
class CanvasGroup;
}  // namespace engine

namespace tween {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction of `t` (0..1, clamped) for curve `e`.
float ease(Ease e, float t);

using TweenId = std::uint64_t;

struct TweenOptions {
    Ease ease = Ease::Linear;
    bool realTime = false;  // true: runs on during a pause
};

class Tweens : public engine::Service {
  public:
    using engine::Service::Service;

    // Move `o` to the world position `to` in `seconds`.
    TweenId move(engine::GameObject& o, engine::Vec3 to, float seconds, TweenOptions opt = {});
    // Move `o` to the local position `to` in `seconds`.
    TweenId moveLocal(engine::GameObject& o, engine::Vec3 to, float seconds, TweenOptions opt = {});
    // Fade a graphic's colour alpha, or a group's alpha, to `alpha`.
    TweenId fade(engine::Graphic& g, float alpha, float seconds, TweenOptions opt = {});
    TweenId fade(engine::CanvasGroup& g, float alpha, float seconds, TweenOptions opt = {});

    // Called once when the tween reaches its end (not when killed without completing).
    void onComplete(TweenId id, std::function<void()> fn);
    // Stop a tween; with `complete` it jumps to its end value and runs its callback. False
    // when the tween is not running.
    bool kill(TweenId id, bool complete = false);
    // Stop every tween on `o` (and its components).
    void killAll(const engine::GameObject& o);
    bool running(TweenId id) const;
    std::size_t count() const { return entries_.size(); }

    void onAfterUpdate() override;

  private:
    struct Entry;
    TweenId add(std::shared_ptr<Entry> e);
    void advance(Entry& e, double seconds);
    static void apply(Entry& e, float eased);

    std::vector<std::shared_ptr<Entry>> entries_;
    TweenId next_ = 1;
};

}  // namespace tween
