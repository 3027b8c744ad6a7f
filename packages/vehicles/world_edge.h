#pragma once
// The edge of the playable world, on the city map's root: the player's vehicle never leaves it.
// A ground vehicle meets a barrier at the ground bounds (its outward speed is taken, the rest
// kept, as along a wall); the helicopter may fly out over the sea by `seaMargin`, turned back
// ever harder past the bounds and stopped at the margin. Near the edge `warning()` is on, for
// the HUD.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vehicles {

class WorldEdge : public engine::Behaviour {
  public:
    // ---- set in the template
    engine::Vec3 boundsMin{-200.f, -190.f, -460.f};  // the big map's bounds (y unused)
    engine::Vec3 boundsMax{200.f, 190.f, 460.f};
    float groundEdgeX = 198;  // the pier ends: ground vehicles stop short of the water there
    float seaMargin = 60;     // metres past the bounds a helicopter may stray
    float turnBack = 0.3f;    // m/s² per metre past the bounds: the helicopter's push home
    float warnDistance = 25;  // metres inside the bounds from which the warning shows

    void reflect(engine::FieldVisitor& v) override;
    void fixedUpdate() override;

    bool warning() const { return warning_; }

    // The player's vehicle flies (a helicopter) rather than drives.
    static bool flies(const engine::GameObject& vehicle);

  private:
    bool warning_ = false;
    engine::Ref<engine::GameObject> flyingFor_;  // the vehicle `flying_` was asked for
    bool flying_ = false;
};

}  // namespace vehicles
