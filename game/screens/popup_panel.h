#pragma once
#include "engine/core/component.h"

namespace game {

// A panel inside a screen (exit, rate us, shop) that its close control puts away.
class PopupPanel : public engine::Behaviour {
  public:
    void reflect(engine::FieldVisitor& v) override { Behaviour::reflect(v); }
    // Close control: deactivates the panel and clicks.
    void ClosePanel();
};

}  // namespace game
