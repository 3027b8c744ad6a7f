/*
 * Pans and zooms an orthographic map camera from touches, or from a mouse and its wheel when there
 * are none. update picks the gesture by the number of touches: one goes to drag, two change the
 * camera size while the position is held. Both gestures keep state from their first frame,
 * dragOrigin for a pan and the finger distance and camera position for a pinch, so the begin step
 * must run before the move step.
 */
#include "game/gameplay/pinch_zoom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_scene.h"

namespace game {

engine::Vec3 PinchZoom::ClampCamera(engine::Vec3 p) {
    return {std::clamp(p.x, -200.f, 200.f), std::clamp(p.y, -190.f, 190.f), std::clamp(p.z, -460.f, 460.f)};
}

void PinchZoom::awake() {
    if (engine::Camera* c = cam.get()) c->gameObject().transform().setPosition(ClampCamera(cameraPosition));
}

engine::Vec3 PinchZoom::worldPoint(engine::Vec2 screen) const {
    // Reads cam without a test; update returns early when there is no camera, which covers the
    // calls through drag.
    const engine::Camera& c = *cam;
    return c.screenToWorldPoint({screen.x, screen.y, 0.f},
                                engine().service<engine::RenderScene>().sizeFor(c));
}

void PinchZoom::drag(bool began, engine::Vec2 at) {
    engine::Transform& t = cam->gameObject().transform();
    if (began) {
        dragOrigin = worldPoint(at);
        return;
    }
    // Moves the camera so that the grabbed point comes back under the finger: grabbed at x 10 and
    // now over x 7, the camera moves by +3. dragOrigin therefore stays fixed for the whole drag.
    const engine::Vec3 offset = dragOrigin - worldPoint(at);
    t.setPosition(ClampCamera(t.position() + offset));
}

void PinchZoom::update() {
    if (!cam) return;
    const auto& input = engine().service<engine::Input>();
    const auto& touches = input.touches();
    if (touches.size() == 1) {
        const engine::Touch& f = touches[0];
        if (f.phase == engine::TouchPhase::Began) drag(true, f.position);
        if (f.phase == engine::TouchPhase::Moved) drag(false, f.position);
    } else if (touches.empty()) {
        // A mouse drags the map as one finger does.
        if (input.pointerPressed()) {
            drag(true, input.pointerPosition());
            // Ties the drag to a press seen here, so a pointer that is merely held cannot pan from
            // an old dragOrigin.
            mouseDragging_ = true;
        } else if (mouseDragging_ && input.pointerHeld() && glm::length(input.pointerDelta()) > 0) {
            drag(false, input.pointerPosition());
        }
        if (!input.pointerHeld()) mouseDragging_ = false;
        // A desktop has no second finger: each wheel notch up zooms in by a tenth.
        if (input.wheel() != 0)
            cam->setOrthographicSize(
                std::clamp(cam->orthographicSize() * std::pow(0.9f, input.wheel()), minCamSize, maxCamSize));
    }
    if (touches.size() == 2) {
        const engine::Touch& a = touches[0];
        const engine::Touch& b = touches[1];
        const float distance = glm::length(a.position - b.position);
        if (b.phase == engine::TouchPhase::Began) {
            initialTouchDistance = distance;
            initialCameraPosition = cam->gameObject().transform().position();
        } else if ((a.phase == engine::TouchPhase::Moved || b.phase == engine::TouchPhase::Moved) &&
                   initialTouchDistance > 0) {
            const float ratio = std::pow(distance / initialTouchDistance, zoomSpeed);
            // Fingers that meet give a distance of 0, and so a ratio of 0 at zoomSpeed 1; the test
            // keeps that out of the division.
            if (ratio > 0 && std::isfinite(ratio))
                cam->setOrthographicSize(std::clamp(cam->orthographicSize() / ratio, minCamSize, maxCamSize));
            // Puts the camera back where the pinch began, so zooming does not shift the map.
            cam->gameObject().transform().setPosition(ClampCamera(initialCameraPosition));
        }
    }
}

}  // namespace game
