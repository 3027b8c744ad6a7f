/*
 * Carries its object around a centre vehicle by a small yaw step each frame. istouch() sets the
 * flag that update() reads to choose between following a drag and turning idly. The step x
 * survives from frame to frame and is eased toward its target, so the orbit changes pace smoothly.
 */
#include "game/gameplay/camrotate.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/core/manager.h"

namespace game {

namespace {
// Clamping t keeps a long frame from overshooting: with dt 0.3, dt * 5 is 1.5, which counts as 1
// and lands on b.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}
}  // namespace

void camrotate::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, cameraRotateSpeed);
    CP_FIELD(v, vehicleRoot);
    CP_FIELD(v, x);
    CP_FIELD(v, UI);
    CP_FIELD(v, Touchpanel);
    CP_FIELD(v, Uioff);
    CP_FIELD(v, Camera_);
}

void camrotate::update() {
    engine::GameObject* centre = vehicleRoot.get();
    if (!centre) return;
    engine::Engine& e = engine();
    engine::Input& input = e.service<engine::Input>();
    const float dt = static_cast<float>(e.time().deltaTime);
    const bool held = input.anyPointerHeld();
    engine::Camera* cam = Camera_.get();
    // With the flag set but no pointer held neither branch runs, and the orbit keeps its last
    // step.
    if (held && Uioff) {
        const float d = std::clamp(input.axis("Mouse X"), -2.f, 2.f);
        // At the default speed of 2.5 a full drag of 2 aims for 5 degrees a frame; the idle turn
        // below aims for 0.05.
        x = lerp(x, d * cameraRotateSpeed, dt * 5);
        if (cam) {
            const float fov = std::clamp(cam->fieldOfView(), 50.f, 60.f);
            cam->setFieldOfView(lerp(fov, 50.f, dt));
        }
        if (engine::GameObject* ui = UI.get()) ui->setActive(false);
    } else if (!Uioff) {
        x = lerp(x, cameraRotateSpeed * 0.02f, dt * 5);
        if (cam) cam->setFieldOfView(lerp(cam->fieldOfView(), 60.f, dt));
        if (engine::GameObject* ui = UI.get()) ui->setActive(true);
    }
    // Orbit about the world vertical through the centre.
    engine::Transform& t = gameObject().transform();
    const engine::Vec3 c = centre->transform().position();
    const engine::Quat q = engine::quatFromEuler(engine::Vec3(0.f, x, 0.f));
    // Turning the offset and the rotation by the same q keeps both the distance and the view of
    // the centre.
    t.setPosition(c + q * (t.position() - c));
    t.setRotation(q * t.rotation());
}

// Press and release both put the time scale back to the configured game speed.
void camrotate::istouch(bool touch) {
    if (Manager::config()) engine().setTimeScale(Manager::config()->gameSpeed);
    Uioff = touch;
}

}  // namespace game
