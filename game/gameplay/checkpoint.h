#pragma once
#include "engine/core/ref.h"
#include "game/core/session.h"
#include "packages/helicopter/ring.h"

namespace game {

// A ring the helicopter flies through: when a collider tagged "Player" enters its zone it
// raises CheckpointActivated (the ring sequence hides it and arms the next) and adds one to the
// vehicle screen's ring score, when that screen is alive.
class Checkpoint : public helicopter::Ring {
  public:
    // Declared for the level data; nothing sets or reads it.
    static engine::Ref<Checkpoint>& checkPoint_instance() { return Session::current().checkpoint; }

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
