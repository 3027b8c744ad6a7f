#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// On the root of every vehicle template: the vehicle's own cameras, for the map view.
class PlayerResources : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> BikeCamera;
    engine::Ref<engine::GameObject> bigMapCamera;
    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, BikeCamera);
        CP_FIELD(v, bigMapCamera);
    }
};

}  // namespace game
