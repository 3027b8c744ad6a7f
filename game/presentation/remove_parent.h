#pragma once
// Takes its object out from under its parent, where it stays in the world: at creation when
// `removeOnStart` is set, or whenever RemoveParentT is called.
#include "engine/core/component.h"

namespace game {

class RemoveParent : public engine::Behaviour {
  public:
    bool removeOnStart = true;

    void reflect(engine::FieldVisitor& v) override;
    void awake() override;
    void RemoveParentT();
};

}  // namespace game
