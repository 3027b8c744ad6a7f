#pragma once
// A zone that counts the bodies tagged "Player" driving into it (the test track's target):
// scripts read `entered` and `inside`.
#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace vehicles {

class ZoneCounter : public engine::Behaviour {
  public:
    int entered = 0;
    bool inside = false;

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, entered);
        CP_FIELD(v, inside);
    }
    void onTriggerEnter(engine::Collider& c) override {
        if (!c.compareTag("Player")) return;
        ++entered;
        inside = true;
    }
    void onTriggerExit(engine::Collider& c) override {
        if (c.compareTag("Player")) inside = false;
    }
};

}  // namespace vehicles
