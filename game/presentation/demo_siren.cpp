/*
 * Drives two groups of lights from game time alone. Each update asks stepsFor for one step per
 * colour, and fade then moves the lights of that group toward the step's target. The pattern keeps
 * no state between frames, so sirens that are on flash in step with each other.
 */
#include "game/presentation/demo_siren.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {

constexpr float kFast = 50, kSlow = 10;

void fade(std::vector<engine::Ref<engine::Light>>& lights, const DemoSiren::Step& step, float dt) {
    if (!step.move) return;
    // The light covers a share of the remaining distance: at rate 10 and dt 0.016 the share is
    // 0.16, so an intensity of 1 fading to 0 drops to 0.84. The cap at 1 stops a long frame from
    // overshooting the target.
    const float k = std::min(step.rate * dt, 1.f);
    for (auto& ref : lights) {
        engine::Light* light = ref.get();
        if (!light) continue;
        const float level = light->intensity() + (step.target - light->intensity()) * k;
        light->setIntensity(level);
        if (auto* lens = light->gameObject().getComponent<engine::MeshRenderer>()) {
            const engine::Color c = light->colour();
            lens->setEmission({c.r * level, c.g * level, c.b * level, 1.f});
        }
    }
}

}  // namespace

void DemoSiren::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, sirenMode);
    CP_FIELD(v, redLights);
    CP_FIELD(v, blueLights);
}

DemoSiren::Steps DemoSiren::stepsFor(SirenMode mode, double gameTime) {
    const Step fastOff{true, 0, kFast}, slowOff{true, 0, kSlow}, fastOn{true, 1, kFast};
    switch (mode) {
        case SirenMode::Off:
            return {fastOff, fastOff};
        case SirenMode::On: {
            const auto s = static_cast<long long>(std::floor(gameTime));
            // Counts twentieths of a second. At 2.12 s, s is 2 and t is 42, a multiple of 3, so
            // red rises; at 2.17 s, t is 43 and both sides fade.
            const auto t = static_cast<long long>(std::floor(gameTime * 20));
            if (t % 3 != 0) return {slowOff, slowOff};
            // The empty step leaves blue at its current level for this frame, whereas in odd
            // seconds red goes on fading.
            if (s % 2 == 0) return {fastOn, Step{}};
            return {slowOff, fastOn};
        }
    }
    return {};  // any other value does nothing
}

void DemoSiren::update() {
    const Steps steps = stepsFor(sirenMode, engine().time().time);
    const float dt = static_cast<float>(engine().time().deltaTime);
    fade(redLights, steps.red, dt);
    fade(blueLights, steps.blue, dt);
}

}  // namespace game
