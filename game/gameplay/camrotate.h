#pragma once
#include "engine/core/component.h"

namespace engine {
class Camera;
}

namespace game {

// The garage's showcase orbit around the displayed vehicle: turns slowly by itself, follows
// a drag on the touch panel, and hides the garage's controls while the player drags.
class camrotate : public engine::Behaviour {
  public:
    float cameraRotateSpeed = 2.5f;
    engine::Ref<engine::GameObject> vehicleRoot;
    float x = 0;  // degrees per frame
    engine::Ref<engine::GameObject> UI;
    engine::Ref<engine::GameObject> Touchpanel;
    bool Uioff = false;
    engine::Ref<engine::Camera> Camera_;

    void reflect(engine::FieldVisitor& v) override;
    void update() override;
    // The touch panel's press (true) and release (false).
    void istouch(bool touch);
};

}  // namespace game
