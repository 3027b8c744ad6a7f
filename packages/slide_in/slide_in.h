#pragma once
// Slides a UI element from an offset back to its rest position. The element waits at the
// offset from the moment its object first becomes active; the slide runs once the behaviour
// is enabled with `startAnimation` set (or `playOnEnable`), in real time so it also plays
// over a paused game.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "packages/tween/tween.h"

namespace slide_in {

class SlideIn : public engine::Behaviour {
  public:
    bool startAnimation = false;       // the start flag
    bool playOnEnable = true;          // start as soon as the behaviour is enabled
    engine::Vec2 offset{0.f, -200.f};  // canvas units away from rest, where the slide begins
    float duration = 0.5f;             // seconds
    float delay = 0.f;                 // seconds after the start before it moves
    int ease = static_cast<int>(tween::Ease::OutBack);

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, startAnimation);
        CP_FIELD(v, playOnEnable);
        CP_FIELD(v, offset);
        CP_FIELD(v, duration);
        CP_FIELD(v, delay);
        CP_FIELD(v, ease);
    }

    void awake() override;
    void update() override;

    bool finished() const { return finished_; }
    engine::Vec3 restPosition() const { return rest_; }

  private:
    engine::Vec3 rest_{0.f};
    float elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace slide_in
