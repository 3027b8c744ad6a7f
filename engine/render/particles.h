#pragma once
// A burst of short-lived particles: thrown out at once from one point, then falling under
// gravity and slowed by drag until their lifetime runs out. Plain simulation, stepped by the
// caller in game time; the same seed and the same steps give the same particles everywhere.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct ParticleSettings {
    int burstCount = 80;              // particles a burst throws out
    float lifetime = 3;               // seconds a particle lives
    float lifetimeJitter = 0.25f;     // each lifetime is off by up to this fraction, either way
    float speed = 900;                // units a second at the start
    float speedJitter = 0.35f;        // fraction, either way
    float direction = 90;             // degrees in the x-y plane: 0 along +x, 90 along +y
    float spread = 30;                // degrees either side of the direction
    Vec3 gravity{0.f, -1200.f, 0.f};  // units a second, a second
    float drag = 1.2f;                // share of the speed lost a second (exponential)
    Vec2 size{18.f, 10.f};            // width and height of a particle, units
    float sizeJitter = 0.3f;          // fraction, either way
    float spin = 540;                 // most degrees a second a particle turns, either way
    float tumble = 9;                 // most radians a second a particle flips over
    std::vector<Color> colours;       // each particle takes one; none: white
};

struct Particle {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    float age = 0;
    float lifetime = 1;
    Vec2 size{1.f};
    float angle = 0;  // degrees
    float spin = 0;   // degrees a second
    float flip = 0;   // phase of the tumble, radians
    float flipRate = 0;
    Color colour{1.f};

    // 1 while young, falling to 0 over the last quarter of its life.
    float fade() const;
};

class ParticleSim {
  public:
    explicit ParticleSim(std::uint32_t seed = 1) { reseed(seed); }
    void reseed(std::uint32_t seed);

    // Throws out `s.burstCount` particles from `origin`.
    void burst(const ParticleSettings& s, Vec3 origin);
    // Ages and moves every particle by `dt` seconds; the ones past their lifetime go.
    void step(const ParticleSettings& s, float dt);
    void clear() { particles_.clear(); }

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t alive() const { return particles_.size(); }

  private:
    float unit();                         // 0..1
    float around(float v, float jitter);  // v off by up to `jitter` of itself, either way
    std::uint64_t state_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
