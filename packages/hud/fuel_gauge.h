#pragma once
// The fuel gauge: the tank of the car the player drives, as a bar and in litres, turning to the
// low colour when little is left. Shown only while that car burns fuel (a car that does not
// has nothing to show); follows the active player vehicle every frame.
#include "engine/core/math.h"
#include "packages/hud/hud_panel.h"

namespace hud {

class FuelGauge : public Gauge {
  public:
    engine::Ref<engine::Image> bar;      // horizontal fill: fuel over the tank
    engine::Ref<engine::Text> fuelText;  // "42 L"
    engine::Color color{0.16f, 0.78f, 0.44f, 1.f};
    engine::Color lowColor{0.9f, 0.22f, 0.27f, 1.f};
    float lowShare = 0.25f;  // below this share of the tank the bar turns to lowColor

    void reflect(engine::FieldVisitor& v) override;
    void update() override;

    // Share of the tank, 0…1 (an empty or broken tank reads 0).
    static float tankShare(float fuel, float capacity);
};

}  // namespace hud
