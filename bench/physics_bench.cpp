// One physics step with its trigger reports: 50 car-sized bodies driving circles on the ground
// through a field of 200 trigger zones, each zone with a behaviour that counts what it hears.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/builtin_types.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;

// Steers its body round a circle at a steady speed.
class Circler : public Behaviour {
  public:
    Vec3 centre{0.f};
    float radius = 10.f;
    float speed = 12.f;
    void fixedUpdate() override {
        auto* rb = gameObject().getComponent<Rigidbody>();
        Vec3 d = gameObject().transform().position() - centre;
        d.y = 0.f;
        const float r = std::max(glm::length(d), 0.1f);
        const Vec3 out = d / r;
        const Vec3 along(-out.z, 0.f, out.x);
        const Vec3 v = along * speed + out * (radius - r);
        rb->setVelocity({v.x, rb->velocity().y, v.z});
    }
};

class Counter : public Behaviour {
  public:
    long* heard = nullptr;
    void onTriggerEnter(Collider&) override { ++*heard; }
    void onTriggerStay(Collider&) override { ++*heard; }
    void onTriggerExit(Collider&) override { ++*heard; }
};

void PhysicsStep(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    const int triggers = static_cast<int>(state.range(1));
    Engine e;
    registerBuiltinTypes(e);
    long heard = 0;

    GameObject& ground = e.createObject("Ground");
    ground.setStatic(true);
    ground.transform().setPosition({0.f, -0.5f, 0.f});
    ground.addComponent<BoxCollider>().setSize({400.f, 1.f, 400.f});

    for (int i = 0; i < triggers; ++i) {
        GameObject& z = e.createObject("Zone");
        z.setTag("Badge");
        z.transform().setPosition(
            {-76.f + 8.f * static_cast<float>(i % 20), 1.f, -36.f + 8.f * static_cast<float>(i / 20)});
        auto& box = z.addComponent<BoxCollider>();
        box.setSize({4.f, 3.f, 4.f});
        box.setIsTrigger(true);
        z.addComponent<Counter>().heard = &heard;
    }
    for (int i = 0; i < bodies; ++i) {
        GameObject& car = e.createObject("Car");
        car.setTag("Player");
        const Vec3 centre(-60.f + 12.f * static_cast<float>(i % 10), 0.f,
                          -24.f + 12.f * static_cast<float>(i / 10));
        const float radius = 3.f + static_cast<float>(i % 3);  // circles 12 m apart never meet
        car.transform().setPosition(centre + Vec3(radius, 0.6f, 0.f));
        auto& rb = car.addComponent<Rigidbody>();
        rb.setMass(1200.f);
        rb.setConstraints(Rigidbody::FreezeRotation);
        car.addComponent<BoxCollider>().setSize({1.8f, 1.f, 4.f});
        auto& c = car.addComponent<Circler>();
        c.centre = centre;
        c.radius = radius;
    }
    for (int i = 0; i < 60; ++i) e.step(1.0 / 60.0);

    heard = 0;
    for (auto _ : state) e.step(1.0 / 60.0);
    state.counters["reports/step"] =
        benchmark::Counter(static_cast<double>(heard) / static_cast<double>(state.iterations()));
}

}  // namespace

// {bodies, triggers}: the case asked for, and the same without zones (what the zones cost).
BENCHMARK(PhysicsStep)->Args({50, 200})->Args({50, 0})->Unit(benchmark::kMicrosecond);
