#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody;
class Text;
}  // namespace engine

namespace game {

// The bike's speed in whole km/h, " Kmh" after it.
class BikeSpeedometer : public engine::Behaviour {
  public:
    engine::Ref<engine::Rigidbody> theBike;
    engine::Ref<engine::Text> speedLabel;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
};

}  // namespace game
