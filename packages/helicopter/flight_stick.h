#pragma once
// An on-screen stick of the helicopter controls: a touch panel (PointerArea on the same object)
// that reads how far the finger has pushed from where it went down, as x and y in -1…1
// (right and up positive). It springs back to the centre when released or hidden.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
}

namespace helicopter {

class FlightStick : public engine::Behaviour {
  public:
    float travel = 110;  // pixels of push, at 1080 lines of screen, that make full deflection
    engine::Ref<engine::RectTransform> knob;  // drawn where the finger pushes it (optional)

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onDisable() override;

    engine::Vec2 value() const { return value_; }

  private:
    void moved(engine::Vec2 from, engine::Vec2 to);
    engine::Vec2 value_{0.f};
    bool subscribed_ = false;
};

}  // namespace helicopter
