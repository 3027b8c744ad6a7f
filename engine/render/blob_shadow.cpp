#include "engine/render/blob_shadow.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_scene.h"

namespace engine {

void BlobShadow::onEnable() {
    body_ = Ref<Rigidbody>(gameObject().getComponentInParent<Rigidbody>());
    engine().service<RenderScene>().add(*this);
}
void BlobShadow::onDisable() {
    grounded_ = false;
    engine().service<RenderScene>().remove(*this);
}

void BlobShadow::lateUpdate() {
    grounded_ = false;
    auto* physics = engine().findService<PhysicsWorld>();
    if (!physics || !(reach_ > 0)) return;
    // From a little above the object's origin (on the ground for a vehicle), so a wheel sunk
    // into a kerb still finds the kerb's top.
    const Vec3 origin = gameObject().transform().position();
    const Vec3 from = origin + Vec3(0.f, 0.5f, 0.f);
    const auto hit = physics->castSegment(from, origin - Vec3(0.f, reach_, 0.f), body_.get());
    if (!hit) return;
    grounded_ = true;
    ground_ = hit->point;
    normal_ = hit->normal;
    height_ = std::max(origin.y - hit->point.y, 0.f);
}

}  // namespace engine
