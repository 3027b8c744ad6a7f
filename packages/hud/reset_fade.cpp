#include "packages/hud/reset_fade.h"

#include "engine/core/engine.h"
#include "engine/ui/graphics.h"
#include "packages/minimap/vehicle_reset.h"

namespace hud {

void ResetFade::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, cover);
}

void ResetFade::update() {
    engine::Image* image = cover.get();
    if (!image) return;
    // The city's reset is looked for while none is known (the city comes after the screen).
    if (!reset_.get())
        if (auto* found = engine().findObjectOfType<minimap::VehicleReset>())
            reset_ = engine::Ref<minimap::VehicleReset>(found);
    const minimap::VehicleReset* reset = reset_.get();
    const float alpha = reset ? reset->fadeAlpha() : 0.f;
    image->color.a = alpha;
    if (image->gameObject().activeSelf() != (alpha > 0.f)) image->gameObject().setActive(alpha > 0.f);
}

}  // namespace hud
