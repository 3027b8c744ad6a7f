#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {
class GameObject;
}

namespace traffic {

// The traffic component on a play screen: whose vehicle the city's traffic lives around. The
// screen enables it with the player's vehicle; the level's traffic manager reads it.
class TrafficSystem : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> player;

    void reflect(engine::FieldVisitor& v) override { CP_FIELD(v, player); }
    void onEnable() override;
    // The player vehicle while this component is enabled and active, or null.
    engine::GameObject* activePlayer() const;
};

// On every traffic car: which car of its manager it is.
class TrafficCar : public engine::Behaviour {
  public:
    int index = -1;
    float halfLength = 2.35f;  // metres, the car's footprint
    float halfWidth = 1.0f;
    void reflect(engine::FieldVisitor& v) override {
        CP_FIELD(v, halfLength);
        CP_FIELD(v, halfWidth);
    }
};

}  // namespace traffic
