#pragma once
// The skidmarks manager: dark streaks lying on the ground behind sliding tyres. A bounded pool
// of streaks, each a flat line of up to `pointsPerMark` points; a new streak reuses the oldest.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class LineRenderer;
}

namespace vehicles {

class Skidmarks : public engine::Behaviour {
  public:
    int maxMarks = 96;       // streaks kept at once
    int pointsPerMark = 48;  // points of one streak
    float width = 0.24f;     // metres
    float spacing = 0.35f;   // metres between points of a streak
    engine::Color colour{0.08f, 0.08f, 0.08f, 1.f};

    // A tyre's handle on its current streak; 0 is none.
    using MarkId = std::uint64_t;

    void reflect(engine::FieldVisitor& v) override;
    // Continue streak `id` to `point` (on the ground), or start a new one when `id` is 0, was
    // reused or is full. Returns the streak to continue next time.
    MarkId AddSkidMark(MarkId id, engine::Vec3 point);
    // Remove every mark.
    void CleanSkidmarks();
    // Line segments drawn now.
    int segmentCount() const;

  private:
    struct Mark {
        engine::Ref<engine::LineRenderer> line;
        MarkId id = 0;
    };
    Mark* slotFor(MarkId id);
    Mark& startMark();

    std::vector<Mark> marks_;
    std::size_t next_ = 0;
    MarkId nextId_ = 1;
};

}  // namespace vehicles
