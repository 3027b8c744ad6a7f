#pragma once
// A fuel level's dead end made plain: while the player's car burns fuel and its tank is dry it
// shows "Out of fuel", and once the car has stood still for `failAfter` game seconds with a dry
// tank the level fails. A car that coasts into a "ReFuel" zone fills up there and carries on.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class OutOfFuel : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> notice;  // the "Out of fuel" label, shown while dry
    float failAfter = 3;                     // game seconds at rest with a dry tank
    float restKmh = 1;                       // below this the car stands

    void reflect(engine::FieldVisitor& v) override;
    void update() override;

  private:
    void show(bool on);
    double still_ = 0;
    bool failed_ = false;
};

}  // namespace game
