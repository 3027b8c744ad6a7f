// Frame-walk safety: services created on first use inside another service's hook (a button handler that
// reaches a service for the first time) must not disturb the frame's walk over the services.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"

namespace {

struct Late : engine::Service {
    using engine::Service::Service;
    int inputs = 0;
    void onInput() override { ++inputs; }
};

template <int N>
struct Filler : engine::Service {
    using engine::Service::Service;
};

// Creates several services while the input hooks run, enough to make the list grow.
struct Spawner : engine::Service {
    using engine::Service::Service;
    void onInput() override {
        engine().service<Filler<1>>();
        engine().service<Filler<2>>();
        engine().service<Filler<3>>();
        engine().service<Filler<4>>();
        engine().service<Late>();
    }
};

TEST(CoreServices, ServiceCreatedInsideAHookIsSafeAndRunsItsHooks) {
    engine::Engine e;
    e.service<Spawner>();
    e.step(1.0 / 60);
    ASSERT_NE(e.findService<Late>(), nullptr);
    // Created during this frame's input walk, it already took part in it.
    EXPECT_EQ(e.findService<Late>()->inputs, 1);
    e.step(1.0 / 60);
    EXPECT_EQ(e.findService<Late>()->inputs, 2);
}

}  // namespace

namespace {

// Destroys a component of another object from its own "when disabled" hook.
struct Remover : engine::Behaviour {
    engine::Ref<engine::GameObject> other;
    void onDisable() override {
        if (auto* o = other.get())
            if (auto* c = o->getComponent<Late2>()) engine().destroy(*c);
    }
    struct Late2 : engine::Behaviour {};
};

TEST(CoreDestroy, ComponentOfAnObjectBeingDestroyedGoesWithIt) {
    engine::Engine e;
    engine::GameObject& victim = e.createObject("Victim");
    victim.addComponent<Remover::Late2>();
    engine::GameObject& screen = e.createObject("Screen");
    screen.addComponent<Remover>().other = engine::Ref<engine::GameObject>(&victim);
    e.step(1.0 / 60);
    // Both go in one frame; the screen's hook asks for the victim's component while the sweep
    // is already freeing the victim.
    e.destroy(victim);
    e.destroy(screen);
    e.step(1.0 / 60);
    EXPECT_EQ(e.find("Victim"), nullptr);
    EXPECT_EQ(e.find("Screen"), nullptr);
    e.step(1.0 / 60);
}

}  // namespace
