/*
 * Shows the vehicle's speed on a label every frame, reading a rigidbody that is looked up once at
 * start.
 */
#include "game/gameplay/bike_speedometer.h"

#include <string>

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/graphics.h"
#include "game/core/manager.h"

namespace game {

void BikeSpeedometer::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, theBike);
    CP_FIELD(v, speedLabel);
}

void BikeSpeedometer::start() {
    if (engine::GameObject* bike = Manager::stageInstance().get())
        theBike = engine::Ref<engine::Rigidbody>(bike->getComponent<engine::Rigidbody>());
}

void BikeSpeedometer::update() {
    engine::Text* label = speedLabel.get();
    engine::Rigidbody* body = theBike.get();
    if (!label || !body) return;
    // The factor 3.6 turns metres per second into km/h and the cast drops the fraction: 10.3 m/s
    // gives 37.08 and shows 37.
    const int kmh = static_cast<int>(glm::length(body->velocity()) * 3.6f);
    label->text = std::to_string(kmh) + " Kmh";
}

}  // namespace game
