#pragma once
// The distance label beside the turn hint: metres along the active route to the junction the
// hint is about ("120 m"), in tens of metres; empty without a route or a junction ahead.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}
namespace minimap {
class Route;
}

namespace hud {

class TurnDistance : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> distanceText;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;

    // "120 m" for 118 m: tens of metres, at least 10; empty for a negative distance.
    static std::string label(float metres);

  private:
    engine::Ref<minimap::Route> route_;  // the active route, looked up when the hint shows
};

}  // namespace hud
