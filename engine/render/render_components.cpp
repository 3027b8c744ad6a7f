// Enabling and disabling the render components registers them with the render scene.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_scene.h"

namespace engine {

Sphere MeshRenderer::boundsFor(MeshKind kind, const Mat4& world) {
    const Bounds b = primitiveBounds(kind);
    // The longest axis of the matrix bounds any scale, rotation or shear of the box.
    const float stretch = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])),
                                    glm::length(Vec3(world[2]))});
    return {Vec3(world * Vec4(b.centre, 1.f)), glm::length(b.extents) * stretch};
}

Sphere MeshRenderer::worldBounds() const { return boundsFor(meshKind(), gameObject().transform().worldMatrix()); }

void MeshRenderer::onEnable() { engine().service<RenderScene>().add(*this); }
void MeshRenderer::onDisable() { engine().service<RenderScene>().remove(*this); }
void LineRenderer::onEnable() { engine().service<RenderScene>().add(*this); }
void LineRenderer::onDisable() { engine().service<RenderScene>().remove(*this); }
void Light::onEnable() { engine().service<RenderScene>().add(*this); }
void Light::onDisable() { engine().service<RenderScene>().remove(*this); }

void StaticBatchRoot::start() {
    if (combineOnStart_) combine(gameObject());
}

int StaticBatchRoot::combine(GameObject& root) {
    if (!root.engine()) return 0;
    return root.engine()->service<RenderScene>().combineStatic(root);
}

}  // namespace engine
