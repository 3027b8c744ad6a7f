#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// On the root of the city map: the pieces the in-level controllers reach. It batches the static
// city under it when it starts.
class EnvironmentHandler : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Gates;  // ground level 4's gates
    engine::Ref<engine::GameObject> Plane_Sprite;
    engine::Ref<engine::GameObject> Routes;  // carries the minimap route
    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, Gates);
        CP_FIELD(v, Plane_Sprite);
        CP_FIELD(v, Routes);
    }
    void start() override;
};

// On other static map roots: batches the static geometry under it when it starts.
class Environmentstatic : public engine::Behaviour {
  public:
    void start() override;
};

}  // namespace game
