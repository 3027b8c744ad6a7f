#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The air of a scene: a sky that grows paler towards the horizon behind everything, and fog that
// fades what is far off into the horizon's colour, so the world ends in haze instead of an edge.
// What lies wholly beyond `fogEnd` is not drawn at all. Perspective views only: a map seen
// straight down from above keeps its colours. The first enabled one counts.
class Atmosphere : public Behaviour {
  public:
    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, skyTop_);
        CP_FIELD(v, skyHorizon_);
        CP_FIELD(v, fogStart_);
        CP_FIELD(v, fogEnd_);
    }

    Color skyTop() const { return skyTop_; }
    Color skyHorizon() const { return skyHorizon_; }
    // Metres from the camera where the fog begins and where it hides everything; an end
    // before the start counts as the start.
    float fogStart() const { return fogStart_; }
    float fogEnd() const { return fogEnd_ > fogStart_ ? fogEnd_ : fogStart_; }
    void setFog(float start, float end) {
        fogStart_ = start;
        fogEnd_ = end;
    }
    void setSky(Color top, Color horizon) {
        skyTop_ = top;
        skyHorizon_ = horizon;
    }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderScene;
    Color skyTop_{0.33f, 0.55f, 0.85f, 1.f};
    Color skyHorizon_{0.78f, 0.85f, 0.92f, 1.f};
    float fogStart_ = 150;
    float fogEnd_ = 600;
    int slot_ = -1;
};

}  // namespace engine
