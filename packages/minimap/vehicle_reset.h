#pragma once
// A way back, on the city map's root beside its RoadNetwork: the reset key (bound with the
// others, R and the pad's Y by default) puts the player's vehicle at rest on the road, behind a
// short fade to black and back (the move at its darkest, so the jump is never seen). A ground
// vehicle goes to the nearest point of its active route (or of the nearest lane), facing along
// it; the helicopter hovers 10 m above the last ring it passed, or above where it started. The
// place is never inside a finish, parking or loading zone: it steps back along the road until
// clear. The move is an ordinary one, so the zones it leaves and enters report it; the engine
// and the fuel are left as they were. A car standing for 3 s with the throttle held is stuck:
// `stuckHint()` turns on ("Press R to reset") until it moves or resets.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace minimap {

class VehicleReset : public engine::Behaviour {
  public:
    // ---- set in the template
    float hoverHeight = 10;  // metres above the ring or the start
    float stuckSeconds = 3;  // standing with the throttle held this long shows the hint
    float stuckKmh = 1;
    float fadeSeconds = 0.3f;  // the whole fade, down to black and back up

    void reflect(engine::FieldVisitor& v) override;
    void update() override;
    void fixedUpdate() override;

    // Puts the player's vehicle back at once; false when there is none or nowhere to put it.
    bool Reset();
    // What the key, a button or a script asks: the fade, with the move at its darkest. A
    // request while one fades is the same request.
    void ResetVehicle();
    // 0 clear … 1 black: how dark the screen is for the fade now.
    float fadeAlpha() const;
    bool fading() const { return fadeTime_ >= 0; }
    bool stuckHint() const { return stuckFor_ >= stuckSeconds; }
    // The text the HUD shows with the hint, with the bound reset key.
    std::string hintText() const;

  private:
    bool resetOnRoad(engine::GameObject& v);
    bool resetInAir(engine::GameObject& v);
    bool inBlockedZone(engine::Vec3 p) const;
    static void placeAtRest(engine::GameObject& v, engine::Vec3 at, engine::Vec3 facing);

    bool keyWasHeld_ = false;
    float fadeTime_ = -1;  // seconds into the fade; negative: none
    bool moved_ = false;   // this fade's move is done
    float stuckFor_ = 0;
    engine::Ref<engine::GameObject> seen_;  // the vehicle whose start is remembered
    engine::Vec3 start_{0.f};
    engine::Vec3 startFacing_{0.f, 0.f, 1.f};
};

}  // namespace minimap
