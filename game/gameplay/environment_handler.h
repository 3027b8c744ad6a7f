#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// On the root of the city map: the pieces the in-level controllers reach.
class EnvironmentHandler : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Gates;
    engine::Ref<engine::GameObject> Routes;
    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, Gates);
        CP_FIELD(v, Routes);
    }
};

}  // namespace game
