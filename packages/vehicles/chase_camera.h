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
        CP_FIELD(v, autoFocus);
        CP_FIELD(v, thirdPersonDistance);
        CP_FIELD(v, thirdPersonHeight);
        CP_FIELD(v, minimumFov);
    }
    // Stands behind and above the first active car controller, looking at it.
    void lateUpdate() override;
};

}  // namespace vehicles
