// The particle burst: how many it throws out, when they go, that a seed repeats it, and the UI
// emitter that draws it (in game time, letting taps through).
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/particle_emitter.h"
#include "tests/engine/ui_fixture.h"

namespace {

using engine::ParticleSettings;
using engine::ParticleSim;

// Steps at a fixed sixtieth of a second. Rounding to the nearest frame keeps float error from
// dropping a step: 1.45 s gives 87 steps.
void run(ParticleSim& sim, const ParticleSettings& s, float seconds) {
    for (int f = 0; f < static_cast<int>(std::lround(seconds * 60.f)); ++f) sim.step(s, 1.f / 60.f);
}

TEST(ParticleSim, EachBurstAddsItsCount) {
    struct Case {
        int count;
        int bursts;
        // No step is run between bursts, so nothing can expire and the total is count times
        // bursts; a negative count must add nothing.
        std::size_t alive;
    } cases[] = {{50, 1, 50}, {50, 2, 100}, {0, 1, 0}, {-3, 1, 0}};
    for (const Case& c : cases) {
        ParticleSettings s;
        s.burstCount = c.count;
        ParticleSim sim;
        for (int b = 0; b < c.bursts; ++b) sim.burst(s, engine::Vec3(0.f));
        EXPECT_EQ(sim.alive(), c.alive) << c.count << " x " << c.bursts;
    }
}

TEST(ParticleSim, ParticlesGoOnceTheirLifetimeIsOver) {
    ParticleSettings s;
    s.burstCount = 200;
    s.lifetime = 2;
    s.lifetimeJitter = 0.25f;  // 1.5 to 2.5 s
    ParticleSim sim;
    sim.burst(s, engine::Vec3(0.f));
    // 87 steps stop just short of the earliest end at 1.5 s; 36 more reach 2.05 s, amid the range,
    // and the last 30 reach 2.55 s, past the latest end.
    run(sim, s, 1.45f);
    EXPECT_EQ(sim.alive(), 200u) << "none is shorter-lived than 1.5 s";
    run(sim, s, 0.6f);
    EXPECT_GT(sim.alive(), 0u);
    EXPECT_LT(sim.alive(), 200u) << "lifetimes differ";
    // A particle must go in the very step that brings its age up to its lifetime, so no survivor
    // may have reached it.
    for (const auto& p : sim.particles()) EXPECT_LT(p.age, p.lifetime);
    run(sim, s, 0.5f);
    EXPECT_EQ(sim.alive(), 0u) << "none outlives 2.5 s";
    sim.step(s, 0.f);  // nothing left, nothing breaks
}

TEST(ParticleSim, ASeedRepeatsTheBurstExactly) {
    ParticleSettings s;
    // With a single colour the colour comparison below would hold whatever the seed.
    s.colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    ParticleSim a(7), b(7), other(8);
    for (ParticleSim* sim : {&a, &b, &other}) {
        sim->burst(s, engine::Vec3(0.f));
        run(*sim, s, 1.f);
    }
    // Has to stop the test on a mismatch, since the loop indexes b by a's count.
    ASSERT_EQ(a.alive(), b.alive());
    bool differs = false;
    for (std::size_t i = 0; i < a.alive(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        EXPECT_EQ(a.particles()[i].colour, b.particles()[i].colour);
        // One differing position is enough.
        differs = differs || a.particles()[i].position != other.particles()[i].position;
    }
    EXPECT_TRUE(differs) << "another seed throws otherwise";
}

TEST(ParticleSim, ThrownWithinTheSpreadThenFallingBack) {
    ParticleSettings s;
    s.burstCount = 100;
    s.direction = 90;
    // The spread is to either side of the direction, in degrees: 90 and 20 allow 70 to 110.
    s.spread = 20;
    s.speed = 500;
    s.lifetimeJitter = 0;
    // Outlasts the 3.2 s run below; with all particles gone the later loops would check nothing.
    s.lifetime = 5;
    ParticleSim sim;
    sim.burst(s, engine::Vec3(10.f, 0.f, 0.f));
    // Checked before any step, while velocity is still as thrown and every position is exactly the
    // burst's origin.
    for (const auto& p : sim.particles()) {
        const float angle = std::atan2(p.velocity.y, p.velocity.x) * 180.f / 3.14159265f;
        EXPECT_NEAR(angle, 90.f, 20.01f);
        EXPECT_EQ(p.position, engine::Vec3(10.f, 0.f, 0.f));
    }
    run(sim, s, 0.2f);
    for (const auto& p : sim.particles()) EXPECT_GT(p.position.y, 0.f) << "on the way up";
    run(sim, s, 3.f);
    for (const auto& p : sim.particles()) {
        EXPECT_LT(p.position.y, 0.f) << "gravity brought it down";
        EXPECT_LT(p.velocity.y, 0.f);
    }
}

class Emitter : public uitest::UiFixture {};

TEST_F(Emitter, DrawsItsBurstAsOneItemInGameTimeAndLetsTapsThrough) {
    engine::GameObject& root = canvas("Canvas");
    dispatcher();
    int clicks = 0;
    button(root, "Under", {0.f, 0.f}, {300.f, 300.f}, clicks);
    engine::GameObject& o = rect(root, "Confetti", {0.f, 0.f}, {10.f, 10.f});
    // Showing the object sets off the burst, so it stays hidden until the settings are in place.
    o.setActive(false);
    auto& fx = o.addComponent<engine::ParticleEmitter>();
    fx.settings.burstCount = 40;
    fx.settings.lifetime = 1;
    fx.settings.lifetimeJitter = 0;
    o.setActive(true);
    frame();
    frame();
    // Searched anew at each call, as frames can change or remove the item; null means no particles
    // are drawn.
    auto particlesItem = [&]() -> const engine::UiDrawItem* {
        for (const auto& item : ui().drawLists()[0].items)
            if (item.kind == engine::UiDrawItem::Kind::Particles) return &item;
        return nullptr;
    };
    const engine::UiDrawItem* item = particlesItem();
    ASSERT_NE(item, nullptr) << "a burst when it shows";
    EXPECT_EQ(item->particles.size(), 40u);
    EXPECT_EQ(item->object, "Confetti");

    // The confetti lies over the button's middle, so if it took hits the click would not be
    // counted.
    tap(kCentre);
    EXPECT_EQ(clicks, 1) << "confetti takes no hits";

    const engine::Vec2 before = particlesItem()->particles[0].centre;
    eng.setTimeScale(0);
    // Far more frames than the 61 that end the burst below once time runs again.
    for (int f = 0; f < 120; ++f) frame();
    ASSERT_NE(particlesItem(), nullptr) << "held while the game stands still";
    EXPECT_EQ(particlesItem()->particles[0].centre, before);

    eng.setTimeScale(1);
    for (int f = 0; f < 61; ++f) frame();
    EXPECT_EQ(particlesItem(), nullptr) << "gone after their lifetime";
    fx.Burst();
    frame();
    ASSERT_NE(particlesItem(), nullptr) << "a burst on demand";
    EXPECT_EQ(particlesItem()->particles.size(), 40u);
}

TEST_F(Emitter, PlaysItsBurstsOnTheirBeatEachTimeItShowsAndClearsWhenHidden) {
    engine::GameObject& root = canvas("Canvas");
    engine::GameObject& o = rect(root, "Fireworks", {0.f, 0.f}, {10.f, 10.f});
    o.setActive(false);
    auto& fx = o.addComponent<engine::ParticleEmitter>();
    fx.settings.burstCount = 10;
    // Long enough that no burst expires during the 153 frames below, so the counts add up to 10,
    // 20 and 30.
    fx.settings.lifetime = 5;
    fx.bursts = 3;
    fx.burstInterval = 0.5f;
    fx.burstOffsets = {{-100.f, 0.f}, {100.f, 0.f}};
    EXPECT_EQ(fx.simulation().alive(), 0u) << "nothing while hidden";
    o.setActive(true);
    EXPECT_EQ(fx.simulation().alive(), 10u) << "the first burst at once";
    EXPECT_EQ(fx.simulation().particles()[0].position.x, -100.f);
    // 27 frames fall just short of the half-second interval, and 6 more pass it.
    for (int f = 0; f < 27; ++f) frame();
    EXPECT_EQ(fx.simulation().alive(), 10u);
    for (int f = 0; f < 6; ++f) frame();
    EXPECT_EQ(fx.simulation().alive(), 20u) << "the second half a second later";
    // New particles go after the old ones, so index 10 is the first of the second burst. It may
    // have moved already, hence only the side is checked.
    EXPECT_GT(fx.simulation().particles()[10].position.x, 0.f) << "from the second spot";
    // Time for the third burst and for several more, had the count not stopped at three.
    for (int f = 0; f < 120; ++f) frame();
    EXPECT_EQ(fx.simulation().alive(), 30u) << "three and no more";
    // Both hiding and showing take effect at once, with no frame in between.
    o.setActive(false);
    EXPECT_EQ(fx.simulation().alive(), 0u);
    o.setActive(true);
    EXPECT_EQ(fx.simulation().alive(), 10u) << "shown again, played again";
}

}  // namespace
