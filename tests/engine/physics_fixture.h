#pragma once
// A small scene kit for the physics tests: bodies, zones and behaviours that write down
// every trigger report they hear, as "<receiver> <enter|stay|exit> <other collider's object>".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/builtin_types.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

using namespace engine;

class Recorder : public Behaviour {
  public:
    std::vector<std::string>* out = nullptr;
    std::function<void(Recorder&, Collider&)> onEnter;  // runs after the enter is written down

    void onTriggerEnter(Collider& c) override {
        note("enter", c);
        if (onEnter) onEnter(*this, c);
    }
    void onTriggerStay(Collider& c) override { note("stay", c); }
    void onTriggerExit(Collider& c) override { note("exit", c); }

  private:
    void note(const char* kind, Collider& c) {
        if (out) out->push_back(gameObject().name() + " " + kind + " " + c.gameObject().name());
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    Engine engine;
    std::vector<std::string> heard;

    PhysicsTest() { registerBuiltinTypes(engine); }

    PhysicsWorld& world() { return engine.service<PhysicsWorld>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60.0);
    }

    GameObject& ground() {
        GameObject& g = engine.createObject("Ground");
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.addComponent<BoxCollider>().setSize({200.f, 1.f, 200.f});
        return g;
    }
    // A trigger box of edge `size` at `pos`.
    GameObject& zone(const std::string& name, Vec3 pos, float size = 2.f, GameObject* parent = nullptr) {
        GameObject& z = engine.createObject(name, parent);
        z.setTag("Zone");
        z.transform().setPosition(pos);
        auto& box = z.addComponent<BoxCollider>();
        box.setSize(Vec3(size));
        box.setIsTrigger(true);
        return z;
    }
    // A ball of radius 0.5 floating (no gravity) at `pos` with velocity `v`.
    GameObject& ball(const std::string& name, Vec3 pos, Vec3 v = Vec3(0.f), bool gravity = false) {
        GameObject& b = engine.createObject(name);
        b.setTag("Player");
        b.transform().setPosition(pos);
        auto& rb = b.addComponent<Rigidbody>();
        rb.setUseGravity(gravity);
        rb.setAngularDrag(0.f);
        rb.setVelocity(v);
        b.addComponent<SphereCollider>();
        return b;
    }
    Recorder& record(GameObject& o) {
        auto& r = o.addComponent<Recorder>();
        r.out = &heard;
        return r;
    }
    // What `receiver` heard, consecutive repeats of a stay folded into "... stay X *N".
    std::vector<std::string> heardBy(const std::string& receiver) const {
        std::vector<std::string> out;
        std::string last;
        int repeats = 0;
        const auto flush = [&] {
            if (repeats > 1) out.back() += " *" + std::to_string(repeats);
        };
        for (const auto& line : heard) {
            if (line.rfind(receiver + " ", 0) != 0) continue;
            if (line == last && line.find(" stay ") != std::string::npos) {
                ++repeats;
                continue;
            }
            flush();
            out.push_back(line);
            last = line;
            repeats = 1;
        }
        flush();
        return out;
    }
};

}  // namespace physics_test
