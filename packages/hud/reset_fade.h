#pragma once
// The reset's fade on the play screen: a black cover over the world, as dark as the vehicle
// reset asks (the HUD stays readable above it), hidden while no reset fades.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}
namespace minimap {
class VehicleReset;
}

namespace hud {

class ResetFade : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> cover;

    void reflect(engine::FieldVisitor& v) override;
    void update() override;

  private:
    engine::Ref<minimap::VehicleReset> reset_;  // found once the city is there
};

}  // namespace hud
