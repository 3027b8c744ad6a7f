#pragma once
// The skidmarks manager: dark strips on the ground behind sliding tyres, one flat quad per
// stretch of a tyre's path. At most `maxSegments` quads exist; a new one reuses the oldest.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vehicles {

class Skidmarks : public engine::Behaviour {
  public:
    int maxSegments = 600;
    float width = 0.26f;    // metres
    float spacing = 0.4f;   // metres of tyre path per quad
    engine::Color colour{0.09f, 0.09f, 0.1f, 1.f};

    // A tyre's handle on the mark it is drawing; 0 is none.
    using MarkId = std::uint64_t;

    void reflect(engine::FieldVisitor& v) override;
    // Continue mark `id` to `point` on the ground (a quad once the tyre has gone `spacing`
    // from the last one), or start a new mark when `id` is 0 or unknown. Returns the mark to
    // continue next time.
    MarkId AddSkidMark(MarkId id, engine::Vec3 point);
    // Remove every mark.
    void CleanSkidmarks();
    // Quads on the ground now.
    int segmentCount() const;

  private:
    struct Mark {
        MarkId id = 0;
        engine::Vec3 last{0.f};
    };
    void placeSegment(engine::Vec3 a, engine::Vec3 b);

    std::vector<Mark> marks_;  // the latest marks, oldest dropped first
    std::vector<engine::Ref<engine::GameObject>> segments_;
    std::size_t next_ = 0;  // the segment to reuse when the pool is full
    MarkId nextId_ = 1;
};

}  // namespace vehicles
