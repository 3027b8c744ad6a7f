#pragma once
// The car and truck speedometer: a dial (an arc filled part-way and a needle) with the speed
// in whole km/h. It reads the active player vehicle every frame, so a vehicle exchange is
// followed, and hides its panel while no car or truck is driven.
#include "packages/hud/hud_panel.h"

namespace hud {

class Speedometer : public Gauge {
  public:
    engine::Ref<engine::Text> speedText;     // whole km/h
    engine::Ref<engine::Image> arc;          // radial fill from the bottom, clockwise
    engine::Ref<engine::GameObject> needle;  // turned about its centre
    float fullScale = 0;                     // km/h at the end of the dial; 0: the vehicle's top speed
    // The dial sweeps this many degrees, its gap centred at the bottom.
    float sweepDegrees = 270;

    void reflect(engine::FieldVisitor& v) override;
    void update() override;

    // Share of the dial for `kmh` on a dial of `scale` km/h, 0…1.
    static float dialShare(float kmh, float scale);
};

}  // namespace hud
