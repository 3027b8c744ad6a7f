#pragma once
// The velocity a body lost in one physics step: the one measure of a blow that the sparks and
// the thud of a hit share. Fed the body's velocity and position every step.
#include "engine/core/math.h"

namespace vehicles {

class StepBlow {
  public:
    struct Step {
        engine::Vec3 lost{0.f};    // last step's velocity less this one's
        bool measured = false;     // false on the first step: nothing to compare with
        bool movedByCode = false;  // put elsewhere (a reset, a teleport), not by its own motion
    };

    // This step against the last one remembered, then this one remembered.
    Step step(engine::Vec3 velocity, engine::Vec3 position, float dt) {
        const Step s = measure(velocity, position, dt);
        remember(velocity, position);
        return s;
    }

    // This step against the last one remembered, remembering nothing.
    Step measure(engine::Vec3 velocity, engine::Vec3 position, float dt) const {
        Step s;
        if (seen_) {
            s.measured = true;
            s.lost = lastVelocity_ - velocity;
            s.movedByCode = glm::length(position - (lastPosition_ + lastVelocity_ * dt)) > kMovedByCode;
        }
        return s;
    }

    // The body as the step leaves it, for the next measure.
    void remember(engine::Vec3 velocity, engine::Vec3 position) {
        lastVelocity_ = velocity;
        lastPosition_ = position;
        seen_ = true;
    }

    // The next step starts afresh, measuring nothing.
    void forget() { seen_ = false; }

  private:
    static constexpr float kMovedByCode = 1.f;  // metres off where its own motion took it

    engine::Vec3 lastVelocity_{0.f};
    engine::Vec3 lastPosition_{0.f};
    bool seen_ = false;
};

}  // namespace vehicles
