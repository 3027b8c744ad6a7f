#pragma once
// The helicopter flight package's ring sequence controller: arms one ring of a course at a
// time (the armed ring is the only active one), hides a ring once it is flown through, arms
// the next, and turns a guidance arrow above the helicopter towards the armed ring (or, when
// every ring is passed, towards the landing target); the arrow tips at most about 20 degrees.
// The landing target is made active once the last ring is passed, so a finish zone held
// inactive in the content cannot be reached before the course is flown.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace helicopter {

class Ring;

class RingSequence : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> rings;  // in flying order; each carries a Ring
    engine::Ref<engine::GameObject> guidanceArrow;       // points along its +Z
    engine::Ref<engine::GameObject> finalTarget;         // where the arrow points after the last ring
    engine::Ref<engine::GameObject> follow;              // whom the arrow floats over; none: the helicopter
    float arrowHeight = 5.5f;                            // metres above the followed object
    float arrivedRadius = 12;  // metres: the arrow goes once this near the final target
    int armed = 0;             // index of the armed ring; rings.size() when done

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

    bool finished() const { return armed >= static_cast<int>(rings.size()); }
    // The ring that was just flown through: hide it and arm the next.
    void ringPassed();

  private:
    void arm(int index);
    engine::GameObject* followed() const;
};

}  // namespace helicopter
