#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace minimap {

// A window onto the city's premade top view: centred on its object (or on the orthographic
// camera it follows, the big map's), `size` metres from the centre to the top edge, turned
// with its object's heading when `rotate` is set. It never renders the world itself.
class MinimapCamera : public engine::Behaviour {
  public:
    float size = 80;  // metres, half the visible height
    bool rotate = true;
    engine::Ref<engine::Camera> follow;  // the big map: its position and orthographic size

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, size);
        CP_FIELD(v, rotate);
        CP_FIELD(v, follow);
    }

    struct Window {
        engine::Vec2 centre{0.f};  // world x, z
        float halfHeight = 80;     // metres
        float heading = 0;         // degrees: this world direction points up on the map
    };
    Window window() const {
        Window w;
        if (const engine::Camera* cam = follow.get()) {
            const engine::Vec3 p = cam->gameObject().transform().position();
            w.centre = {p.x, p.z};
            w.halfHeight = cam->orthographicSize();
            return w;
        }
        const engine::Vec3 p = gameObject().transform().position();
        w.centre = {p.x, p.z};
        w.halfHeight = size;
        w.heading = rotate ? engine::headingOf(gameObject().transform().rotation()) : 0.f;
        return w;
    }
};

}  // namespace minimap
