#include "packages/traffic/traffic_view.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"

namespace traffic {

void TrafficView::update(engine::Engine& e) {
    camera_ = false;
    auto& scene = e.service<engine::RenderScene>();
    const engine::Camera* world = nullptr;
    for (const engine::Camera* c : scene.camerasInDepthOrder())
        if (!c->orthographic() && c->targetTexture().empty()) world = c;
    if (world) setViewProjection(world->viewProjection(scene.sizeFor(*world)));
}

void TrafficView::setViewProjection(const engine::Mat4& m) {
    // The frustum's planes from the matrix's rows (clip space -w <= x, y, z <= w).
    const engine::Mat4 t = glm::transpose(m);
    const engine::Vec4 x = t[0], y = t[1], z = t[2], w = t[3];
    const engine::Vec4 raw[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(engine::Vec3(raw[i]));
        planes_[static_cast<std::size_t>(i)] = len > 0 ? raw[i] / len : raw[i];
    }
    camera_ = true;
}

bool TrafficView::sees(engine::Vec3 p, float radius) const {
    if (!camera_) return false;
    for (const engine::Vec4& plane : planes_)
        if (glm::dot(engine::Vec3(plane), p) + plane.w < -radius) return false;
    return true;
}

}  // namespace traffic
