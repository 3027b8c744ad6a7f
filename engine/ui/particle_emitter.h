#pragma once
#include "engine/render/particles.h"
#include "engine/ui/draw_list.h"

namespace engine {

// A particle burst on a UI surface (confetti over a screen): thrown out from its rectangle's
// pivot, in the element's own units (y up), and drawn over what its surface drew before it.
// Simulated in game time in every frame's update, window or not; takes no hits.
class ParticleEmitter : public ItemGraphic {
public:
    ParticleSettings settings;
    int seed = 1;
    bool playOnStart = true;  // burst when it starts
    Asset<Sprite> sprite;     // none: plain rectangles

    ParticleEmitter() { raycastTarget = false; }
    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void addItems(const UiRect& rect, const UiRect& clip, Color tint, std::vector<UiDrawItem>& out) const override;

    // Throw out one burst (bound to controls by name).
    void Burst();
    const ParticleSim& simulation() const { return sim_; }

private:
    ParticleSim sim_;
    bool seeded_ = false;
};

}  // namespace engine
