#pragma once
// A diagnostic for level work: `visibleobject` collects every object whose renderer any camera
// has shown so far, `invisibleobject` the rendered objects never shown yet. Walks every renderer
// every frame and searches its lists linearly, so it is for inspection, not for play.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class RenderingObjectList : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> visibleobject;
    std::vector<engine::Ref<engine::GameObject>> invisibleobject;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
};

}  // namespace game
