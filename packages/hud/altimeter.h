#pragma once
// The helicopter's altimeter: metres above the ground under it, a bar filled part-way up its
// scale, the climb rate and the airspeed. Follows the active player vehicle every frame and hides its panel
// while no helicopter is flown.
#include <string>

#include "packages/hud/hud_panel.h"

namespace hud {

class Altimeter : public Gauge {
  public:
    engine::Ref<engine::Text> heightText;  // whole metres above ground
    engine::Ref<engine::Text> climbText;   // metres per second, signed, one decimal
    engine::Ref<engine::Text> speedText;   // airspeed, whole km/h
    engine::Ref<engine::Image> bar;        // vertical fill: height over fullScale
    float fullScale = 150;                 // metres at the top of the bar
    float probeRange = 1000;               // metres looked down for the ground

    void reflect(engine::FieldVisitor& v) override;
    void update() override;

    // "+2.5 m/s", "-0.8 m/s"; rates that round to zero read "0.0 m/s".
    static std::string climbLabel(float metresPerSecond);
    // "85 km/h" for a speed in metres per second.
    static std::string airspeedLabel(float metresPerSecond);
    // The last height read, metres.
    float height() const { return height_; }

  private:
    float height_ = 0;
};

}  // namespace hud
