#pragma once
// Sparks on a hard hit, next to a car's or truck's body: when the body loses more than
// `hardHitSpeed` in one physics step, a short burst of small bright boxes flies out from where
// it struck (found along the way it was moving), falls and dies out within half a second.
// Softer knocks throw none. The sparks are drawn by the 3D renderer as one instanced group of
// cubes (children of the vehicle, placed in world space every frame, so they stay where they
// were thrown as the vehicle moves on).
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "packages/vehicles/step_blow.h"

namespace engine {
class GameObject;
}

namespace vehicles {

class ImpactSparks : public engine::Behaviour {
  public:
    float hardHitSpeed = 7.f;  // metres per second lost in one step that throw sparks
    int sparksPerHit = 16;
    float lifetime = 0.45f;  // seconds, each off by up to a third
    float throwSpeed = 5.f;  // metres per second at the start, each off by up to half
    float size = 0.07f;      // metres, the edge of a spark
    engine::Color colour{1.f, 0.85f, 0.45f, 1.f};
    engine::Color glow{1.f, 0.7f, 0.25f, 1.f};  // added after lighting: bright in any light

    void reflect(engine::FieldVisitor& v) override;
    void fixedUpdate() override;
    void lateUpdate() override;

    int bursts() const { return bursts_; }
    std::size_t alive() const { return sparks_.size(); }
    engine::Vec3 lastHitPoint() const { return lastHit_; }

  private:
    struct Spark {
        engine::Vec3 position{0.f};
        engine::Vec3 velocity{0.f};
        float age = 0;
        float life = 1;
    };
    void burst(engine::Vec3 at, engine::Vec3 into);
    engine::Vec3 contactAlong(engine::Vec3 dir) const;
    engine::GameObject& piece(std::size_t i);
    float unit();  // 0..1, from the burst's own sequence

    std::vector<Spark> sparks_;
    std::vector<engine::Ref<engine::GameObject>> pieces_;  // drawn sparks, reused
    engine::Ref<engine::GameObject> holder_;
    StepBlow blow_;
    int bursts_ = 0;
    engine::Vec3 lastHit_{0.f};
    std::uint32_t random_ = 12345;
};

}  // namespace vehicles
