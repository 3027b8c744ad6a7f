/*
 * Measures the flown helicopter's height with a downward physics cast and writes height, climb
 * rate and airspeed to the panel. Each update first finds the player's vehicle and stops after
 * hiding the panel unless that vehicle has a HelicopterController, so height_ keeps its last
 * reading meanwhile. The two label functions are pure and cope with non-finite speeds by reading
 * zero.
 */
#include "packages/hud/altimeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/graphics.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/hud/hud_panel.h"
#include "packages/vehicles/vehicle_scene.h"

namespace hud {

namespace {
// The ray starts a little above the helicopter's origin (its skids), so a landed helicopter
// still sees the ground it stands on.
constexpr float kProbeLift = 0.5f;
}  // namespace

void Altimeter::reflect(engine::FieldVisitor& v) {
    Gauge::reflect(v);
    CP_FIELD(v, heightText);
    CP_FIELD(v, climbText);
    CP_FIELD(v, speedText);
    CP_FIELD(v, bar);
    CP_FIELD(v, fullScale);
    CP_FIELD(v, probeRange);
}

std::string Altimeter::climbLabel(float metresPerSecond) {
    // Rounding comes before the format is chosen, so 0.04 becomes 0 and gets no plus sign, while
    // 2.46 reads "+2.5 m/s".
    float rate = std::isfinite(metresPerSecond) ? std::round(metresPerSecond * 10.f) / 10.f : 0.f;
    if (rate == 0.f) rate = 0.f;  // no "-0.0"
    char out[32];
    std::snprintf(out, sizeof out, rate == 0.f ? "%.1f m/s" : "%+.1f m/s", static_cast<double>(rate));
    return out;
}

std::string Altimeter::airspeedLabel(float metresPerSecond) {
    const float kmh = std::isfinite(metresPerSecond) ? std::max(0.f, metresPerSecond) * 3.6f : 0.f;
    // The cap comes before the rounding and the int cast, which keeps both in range; 23.6 m/s is
    // 84.96 km/h and reads "85 km/h".
    return std::to_string(static_cast<int>(std::lround(std::min(kmh, 9999.f)))) + " km/h";
}

void Altimeter::update() {
    engine::GameObject* v = engine().service<vehicles::VehicleScene>().activePlayerVehicle();
    const bool flying = v && v->getComponent<helicopter::HelicopterController>();
    showPanel(panel, flying);
    if (!flying) return;
    const engine::Rigidbody* body = v->getComponent<engine::Rigidbody>();
    const engine::Vec3 pos = v->transform().position();
    const engine::Vec3 from = pos + engine::Vec3(0.f, kProbeLift, 0.f);
    const float range = std::max(probeRange, 1.f);
    // A hit at 12.5 m gives a height of 12, as the lift is taken off again.
    const auto hit = engine().service<engine::PhysicsWorld>().castSegment(
        from, from - engine::Vec3(0.f, range, 0.f), body);
    // Over nothing at all, the height above the world's zero level.
    height_ = std::max(0.f, hit ? hit->distance - kProbeLift : pos.y);
    // The cast drops the fraction: 12.9 m reads 12.
    if (engine::Text* t = heightText.get()) t->text = std::to_string(static_cast<int>(height_));
    if (engine::Text* t = climbText.get()) t->text = climbLabel(body ? body->velocity().y : 0.f);
    // The length of the whole velocity, so climbing and sinking count as airspeed too.
    if (engine::Text* t = speedText.get())
        t->text = airspeedLabel(body ? glm::length(body->velocity()) : 0.f);
    if (engine::Image* b = bar.get())
        b->fillAmount = fullScale > 0 ? std::clamp(height_ / fullScale, 0.f, 1.f) : 0.f;
}

}  // namespace hud
