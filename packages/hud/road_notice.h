#pragma once
// A notice under the clock for the moments a player needs a word: near the edge of the map it
// asks to turn back; with the car stuck it names the reset key. Hidden otherwise.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}
namespace minimap {
class VehicleReset;
}
namespace vehicles {
class WorldEdge;
}

namespace hud {

class RoadNotice : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> noticeText;

    void reflect(engine::FieldVisitor& v) override;
    void update() override;

    static constexpr const char* kEdgeText = "Turn back: the edge of the map";

  private:
    // The city's edge and reset, found once the city is there (it comes after the screen).
    engine::Ref<vehicles::WorldEdge> edge_;
    engine::Ref<minimap::VehicleReset> reset_;
};

}  // namespace hud
