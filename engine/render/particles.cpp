/*
 * Simulates bursts of particles with its own random generator. burst draws each particle's fixed
 * traits and appends it; step then ages, moves and removes particles, taking gravity and drag from
 * the settings passed at that moment.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float Particle::fade() const {
    const float tail = 0.25f * lifetime;
    // With no lifetime there is no tail to divide by. Otherwise a lifetime of 4 has a tail of 1,
    // so age 3 gives 1 and age 3.5 gives 0.5.
    if (tail <= 0) return age < lifetime ? 1.f : 0.f;
    return std::clamp((lifetime - age) / tail, 0.f, 1.f);
}

void ParticleSim::reseed(std::uint32_t seed) {
    state_ = 0x9E3779B97F4A7C15ull ^ seed;
}

// splitmix64: small, fast and the same on every compiler (the standard distributions are not).
float ParticleSim::unit() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

float ParticleSim::around(float v, float jitter) {
    return v * (1.f + jitter * (2.f * unit() - 1.f));
}

void ParticleSim::burst(const ParticleSettings& s, Vec3 origin) {
    const int n = std::max(0, s.burstCount);
    particles_.reserve(particles_.size() + static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        Particle p;
        p.position = origin;
        const float a = (s.direction + s.spread * (2.f * unit() - 1.f)) * kPi / 180.f;
        const float v = around(s.speed, s.speedJitter);
        p.velocity = Vec3(std::cos(a) * v, std::sin(a) * v, 0.f);
        p.lifetime = std::max(0.f, around(s.lifetime, s.lifetimeJitter));
        const float scale = around(1.f, s.sizeJitter);
        p.size = s.size * scale;
        p.angle = 360.f * unit();
        p.spin = s.spin * (2.f * unit() - 1.f);
        // Drawn even without tumbling, so switching tumble on or off leaves the later random
        // values unchanged. Reordering the draws would change what a seed produces.
        const float phase = 2.f * kPi * unit();
        p.flip = s.tumble > 0 ? phase : 0.f;  // without tumbling, always face on
        p.flipRate = s.tumble * (2.f * unit() - 1.f);
        if (!s.colours.empty())
            p.colour =
                s.colours[std::min(s.colours.size() - 1,
                                   static_cast<std::size_t>(unit() * static_cast<float>(s.colours.size())))];
        particles_.push_back(p);
    }
}

void ParticleSim::step(const ParticleSettings& s, float dt) {
    // Written this way round, the test also turns away a NaN step.
    if (!(dt > 0)) return;
    const float keep = std::exp(-std::max(0.f, s.drag) * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the move already uses this step's gravity and drag.
        p.velocity = (p.velocity + s.gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.angle = std::fmod(p.angle + p.spin * dt, 360.f);
        p.flip = std::fmod(p.flip + p.flipRate * dt, 2.f * kPi);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine
