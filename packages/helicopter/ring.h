#pragma once
// A ring of a flying course as the ring sequence sees it: a trigger zone that announces when the
// player flies through it. The game's ring behaviour derives from it and raises the callback.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace helicopter {

class Ring : public engine::Behaviour {
  public:
    Ring() = default;
    // A copy starts with no listeners: they belong to the original's sequence.
    Ring(const Ring& other) : engine::Behaviour(other) {}

    // Raised when the player passes the ring; empty until a sequence subscribes.
    engine::Event<> CheckpointActivated;
};

}  // namespace helicopter
