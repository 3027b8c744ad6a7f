#pragma once
// Draws its line renderer through the world positions of `Points`, once, at start; the line
// stays where it was drawn when the points move on.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"

namespace game {

class LineController : public engine::Behaviour {
  public:
    engine::Ref<engine::LineRenderer> Lr;
    std::vector<engine::Ref<engine::GameObject>> Points;

    void reflect(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
};

}  // namespace game
