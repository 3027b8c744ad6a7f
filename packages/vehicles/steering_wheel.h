#pragma once
// The on-screen steering wheel (controller mode 2): the finger or pointer that grabbed it turns
// it by going round its centre; let go, it springs back to straight ahead. The wheel's image
// turns with it, a marker travels round the rim and an arc fills from the top.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "packages/vehicles/touch_input.h"

namespace vehicles {

class SteeringWheel : public engine::Behaviour {
  public:
    float maxAngle = 135;      // degrees of wheel turn for full lock
    float returnSpeed = 540;   // degrees a second back to the centre once let go
    float deadRadius = 0.12f;  // share of the wheel's radius around the hub that turns nothing
    engine::Ref<engine::RectTransform> marker;  // travels round the rim with the turn
    float markerRadius = 150;                   // canvas units from the wheel's centre
    engine::Ref<engine::Image> arc;             // radial fill from the top showing the turn

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, maxAngle);
        CP_FIELD(v, returnSpeed);
        CP_FIELD(v, deadRadius);
        CP_FIELD(v, marker);
        CP_FIELD(v, markerRadius);
        CP_FIELD(v, arc);
    }
    void onDisable() override;

    // Turns the wheel by this frame's hold of its touch input, over `dt` real seconds, and
    // gives the steering: -1 full left … +1 full right.
    float steer(const TouchInput::Press& press, float dt);
    float angle() const { return angle_; }

  private:
    void show();
    float angle_ = 0;      // degrees, clockwise on screen is positive (right)
    float grabAngle_ = 0;  // pointer's angle round the centre last frame
    bool grabbed_ = false;
};

}  // namespace vehicles
