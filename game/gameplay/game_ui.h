#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "game/core/session.h"

namespace game {

// Connects the minimap and the big map to the current vehicle's map cameras and switches
// between the minimap (with the driving controls) and the full-screen big map.
class GameUI : public engine::Behaviour {
  public:
    struct Panels {
        engine::Ref<engine::GameObject> miniMap;         // holds the minimap renderer
        engine::Ref<engine::GameObject> bigMap;          // holds the big-map renderer among its children
        engine::Ref<engine::GameObject> controlsCanvas;  // the on-screen driving controls
        void reflect(engine::FieldVisitor& v) {
            CP_FIELD(v, miniMap);
            CP_FIELD(v, bigMap);
            CP_FIELD(v, controlsCanvas);
        }
    };
    struct MapUI {
        engine::Ref<engine::Camera> bigMapView;  // the orthographic camera the big map follows
        void reflect(engine::FieldVisitor& v) { CP_FIELD(v, bigMapView); }
    };

    static engine::Ref<GameUI>& gameUI() {
        return Session::current().gameUI;
    }  // declared for others; nothing sets it

    Panels panels;
    MapUI mapUI;

    void reflect(engine::FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, panels);
        CP_FIELD(v, mapUI);
    }
    void start() override;
    // Map-open and map-close buttons; with true they open and close the big map.
    void ShowBigMap(bool active);
    void HideBigMap(bool active);
};

}  // namespace game
