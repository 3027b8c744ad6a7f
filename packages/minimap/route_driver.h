#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "packages/minimap/route_follower.h"

namespace minimap {

class Route;

// Drives a car that nobody plays (the protocol car) along a route through its car
// controller's driver input, ahead of `player` at a pace the player can keep: it eases off when
// the player falls `leadDistance` behind and waits at twice that.
class RouteDriver : public engine::Behaviour {
  public:
    engine::Ref<Route> route;                // empty: a Route on this object
    engine::Ref<engine::GameObject> player;  // empty: drive at its own pace
    float cruiseSpeed = 40;                  // km/h
    float leadDistance = 35;                 // metres
    bool pacePlayer = false;                 // with no `player`: keep the player vehicle's pace

    void reflect(engine::FieldVisitor& v) override;
    void fixedUpdate() override;
    void onDisable() override;
    const RouteFollower& follower() const { return follower_; }

  private:
    RouteFollower follower_;
};

}  // namespace minimap
