#pragma once
// Tilt steering (controller mode 1). A phone steers by its tilt; on a desktop the horizontal
// position of the pointer across the window stands in for it: the centre is straight ahead,
// towards either edge steers harder. It starts to count once the pointer has moved after the
// mode was shown, so a pointer parked at the edge does not yank the car.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace vehicles {

class TiltSteering : public engine::Behaviour {
  public:
    float deadZone = 0.06f;  // share of the half-width around the centre that steers nothing
    float fullTilt = 0.7f;   // share of the half-width that gives full lock
    engine::Ref<engine::RectTransform> indicator;  // a knob that slides with the steering
    float indicatorRange = 260;                    // canvas units either side of the centre

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, deadZone);
        CP_FIELD(v, fullTilt);
        CP_FIELD(v, indicator);
        CP_FIELD(v, indicatorRange);
    }
    void onEnable() override;

    // The steering this frame, -1 … +1 (needs this frame's UI layout).
    float steer();

  private:
    bool seen_ = false;
    float steer_ = 0;
};

}  // namespace vehicles
