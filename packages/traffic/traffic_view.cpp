/*
 * Builds a frustum from the world camera's view-projection matrix and tests balls against it; with
 * no camera found, `sees` answers no to everything.
 */
#include "packages/traffic/traffic_view.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"

namespace traffic {

void TrafficView::update(engine::Engine& e) {
    camera_ = false;
    auto& scene = e.service<engine::RenderScene>();
    const engine::Camera* world = nullptr;
    // No stop at the first match: the last fitting camera in the list wins.
    for (const engine::Camera* c : scene.camerasInDepthOrder())
        if (!c->orthographic() && c->targetTexture().empty()) world = c;
    if (world) setViewProjection(world->viewProjection(scene.sizeFor(*world)));
}

void TrafficView::setViewProjection(const engine::Mat4& m) {
    frustum_ = engine::frustumOf(m);
    camera_ = true;
}

bool TrafficView::sees(engine::Vec3 p, float radius) const {
    return camera_ && engine::intersects(frustum_, engine::Sphere{p, radius});
}

}  // namespace traffic
