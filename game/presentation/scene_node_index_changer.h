#pragma once
// Moves its object to `targetIndex` among its siblings at start (for screen elements: its place
// in the drawing order).
#include "engine/core/component.h"

namespace game {

class SceneNodeIndexChanger : public engine::Behaviour {
  public:
    int targetIndex = 0;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
};

}  // namespace game
