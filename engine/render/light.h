#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class LightType { Directional, Point };

// A light: directional (shines along its object's +Z) or point (from its position, out to
// `range`). Intensity 1 is the nominal brightness; siren lights fade it between 0 and 1.
class Light : public Behaviour {
  public:
    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, type_);
        CP_FIELD(v, colour_);
        CP_FIELD(v, intensity_);
        CP_FIELD(v, range_);
        CP_FIELD(v, groundGlow_);
    }

    // "directional" (default) or "point".
    LightType type() const { return type_ == "point" ? LightType::Point : LightType::Directional; }
    void setType(LightType t) { type_ = t == LightType::Point ? "point" : "directional"; }
    Color colour() const { return colour_; }
    void setColour(Color c) { colour_ = c; }
    float intensity() const { return intensity_; }
    void setIntensity(float i) { intensity_ = i; }
    float range() const { return range_; }
    void setRange(float r) { range_ = r; }
    // A point light's height over the ground below it (along its object's down), where the
    // renderer lays a soft pool of its colour; 0: none. Lights a road that is one big quad.
    float groundGlow() const { return groundGlow_; }
    void setGroundGlow(float h) { groundGlow_ = h; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderScene;
    std::string type_ = "directional";
    Color colour_{1.f};
    float intensity_ = 1;
    float range_ = 10;
    float groundGlow_ = 0;
    int slot_ = -1;
};

}  // namespace engine
