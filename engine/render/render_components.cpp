// Enabling and disabling the render components registers them with the render scene.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_scene.h"

namespace engine {

Sphere MeshRenderer::boundsFor(const Bounds& b, const Mat4& world) {
    // The longest axis of the matrix bounds any scale, rotation or shear of the box.
    auto len2 = [](const Vec4& c) { return c.x * c.x + c.y * c.y + c.z * c.z; };
    const float stretch2 = std::max({len2(world[0]), len2(world[1]), len2(world[2])});
    const float e2 = glm::dot(b.extents, b.extents);
    // Lengths stay squared until this single root. A unit cube has extents of 0.5 and e2 = 0.75;
    // scaled by 2, stretch2 is 4 and the radius is sqrt(3), about 1.73, which is the half diagonal
    // of the scaled cube.
    return {Vec3(world * Vec4(b.centre, 1.f)), std::sqrt(e2 * stretch2)};
}

// Worked out afresh on each call, so it follows a change of mesh, model or pose.
Sphere MeshRenderer::worldBounds() const {
    return boundsFor(localBounds(), gameObject().transform().worldMatrix());
}

void MeshRenderer::onEnable() {
    engine().service<RenderScene>().add(*this);
}
void MeshRenderer::onDisable() {
    engine().service<RenderScene>().remove(*this);
}
void LineRenderer::onEnable() {
    engine().service<RenderScene>().add(*this);
}
void LineRenderer::onDisable() {
    engine().service<RenderScene>().remove(*this);
}
void Light::onEnable() {
    engine().service<RenderScene>().add(*this);
}
void Light::onDisable() {
    engine().service<RenderScene>().remove(*this);
}

void Atmosphere::onEnable() {
    engine().service<RenderScene>().add(*this);
}
void Atmosphere::onDisable() {
    engine().service<RenderScene>().remove(*this);
}

void StaticBatchRoot::start() {
    if (combineOnStart_) combine(gameObject());
}

// Gives the number of batches this call made, 0 when the root has no engine. Renderers that are
// already batched are passed over, so a repeated call adds only what has not been combined yet.
int StaticBatchRoot::combine(GameObject& root) {
    if (!root.engine()) return 0;
    return root.engine()->service<RenderScene>().combineStatic(root);
}

}  // namespace engine
