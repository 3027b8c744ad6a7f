#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace game {

// One-finger pan and two-finger pinch zoom of the big map's orthographic camera, kept inside
// the city's bounds. The camera is a window for the map only: it is never enabled to draw.
class PinchZoom : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> cam;
    float minCamSize = 40;
    float maxCamSize = 460;
    float zoomSpeed = 1;

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, cam);
        CP_FIELD(v, minCamSize);
        CP_FIELD(v, maxCamSize);
        CP_FIELD(v, zoomSpeed);
    }
    void awake() override;
    void update() override;

    // Each coordinate clamped on its own to x -200..200, y -190..190, z -460..460.
    static engine::Vec3 ClampCamera(engine::Vec3 p);

  private:
    engine::Vec3 worldPoint(engine::Vec2 screen) const;
    void drag(bool began, engine::Vec2 at);

    engine::Vec3 dragOrigin{0.f};
    engine::Vec3 cameraPosition{0.f};  // nothing sets it: the camera starts at the origin
    engine::Vec3 initialCameraPosition{0.f};
    float initialTouchDistance = 0;
    bool mouseDragging_ = false;
};

}  // namespace game
