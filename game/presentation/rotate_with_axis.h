#pragma once
// Turns its object by `Axies` degrees about its own axes every frame, whatever the frame time
// or time scale (so it spins on through a pause). An object tagged "Coins" is held at the
// orientation `Axies` instead.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class RotateWith_Axis : public engine::Behaviour {
  public:
    engine::Vec3 Axies{0.f};  // Euler angles, degrees

    void reflect(engine::FieldVisitor& v) override;
    void update() override;
};

}  // namespace game
