#pragma once
#include "engine/core/component.h"

namespace vehicles {

// The vehicle package's chase camera: follows the active player vehicle from behind.
class ChaseCamera : public engine::Behaviour {
  public:
    bool autoFocus = true;
    float thirdPersonDistance = 6;  // metres behind the vehicle
    float thirdPersonHeight = 2;    // metres above it
    float minimumFov = 55;          // degrees

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        engine::field(v, "autoFocus", autoFocus);
        engine::field(v, "thirdPersonDistance", thirdPersonDistance);
        engine::field(v, "thirdPersonHeight", thirdPersonHeight);
        engine::field(v, "minimumFov", minimumFov);
    }
    // Stands behind and above the first active car controller, looking at it.
    void lateUpdate() override;
};

}  // namespace vehicles
