#pragma once
#include "engine/core/math.h"
#include "engine/render/frustum.h"

namespace engine {
class Engine;
}

namespace traffic {

// What the player sees of the city: the frustum of the camera that draws the world to the
// screen, taken once a step, so that traffic is moved and made only where nobody looks.
class TrafficView {
  public:
    // The world camera of now: the enabled perspective camera drawing to the screen with the
    // highest depth; none (nothing counts as seen) without one.
    void update(engine::Engine& e);
    // The same from a camera's view-projection matrix, for tests.
    void setViewProjection(const engine::Mat4& viewProjection);
    void clear() { camera_ = false; }
    bool hasCamera() const { return camera_; }
    // Whether a ball of `radius` metres round `p` is at least partly inside the frustum.
    bool sees(engine::Vec3 p, float radius) const;

  private:
    engine::Frustum frustum_{};
    bool camera_ = false;
};

}  // namespace traffic
