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
    bool playOnEnable = true;  // burst each time it is enabled (its object shown)
    int bursts = 1;            // bursts that plays (fireworks: several)
    float burstInterval = 0;   // game seconds between them
    float delay = 0;           // game seconds before the first
    // Where each of them is thrown from, in turn (element units); none: the pivot.
    std::vector<Vec2> burstOffsets;
    Asset<Sprite> sprite;  // none: plain rectangles

    ParticleEmitter() { raycastTarget = false; }
    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    // Hiding it ends what it threw out.
    void onDisable() override;
    void update() override;
    void addItems(const UiRect& rect, const UiRect& clip, Color tint,
                  std::vector<UiDrawItem>& out) const override;

    // Throw out one burst (bound to controls by name).
    void Burst();
    const ParticleSim& simulation() const { return sim_; }

  private:
    void burstAt(Vec2 offset);
    void playDue();
    ParticleSim sim_;
    bool seeded_ = false;
    int burstsLeft_ = 0;   // of the bursts an enabling plays
    float nextBurst_ = 0;  // game seconds to the next of them
    int burstsDone_ = 0;
};

}  // namespace engine
