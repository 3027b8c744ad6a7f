#pragma once
// The bike's own chase camera (the camera object the bike template names as its BikeCamera):
// trails the bike at a distance and height, turns after its heading with a little lag, never
// rolls with the lean, and pulls in along its line of sight when anything solid but the bike would
// come into the picture's near-plane rectangle.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "packages/vehicles/camera_lens.h"

namespace motorcycle {

class BikeChaseCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> target;  // the bike
    float distance = 5.2f;
    float height = 1.9f;
    float lookAtHeight = 1.0f;
    float headingLag = 0.25f;  // seconds
    float pullOutSpeed = 8;    // metres a second back out once the way is clear

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

  private:
    float heading_ = 0;
    bool placed_ = false;
    vehicles::LensPull lens_;
};

}  // namespace motorcycle
