#pragma once
// Lays out a grid of copies of a template under its own object at start: columns along x, rows
// along z, named "0", "1", ... in the order they are made (column by column).
#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class Builder : public engine::Behaviour {
  public:
    engine::Asset<engine::Template> _blueprint;
    engine::Vec2 _grid{0.f};    // x columns, y rows; a fraction still makes one more
    engine::Vec2 _offset{0.f};  // spacing along x and along z

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    // Makes the grid again (bound in content).
    void Build();
};

}  // namespace game
