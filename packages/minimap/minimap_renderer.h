#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/draw_list.h"
#include "packages/minimap/minimap_camera.h"

namespace traffic {
class TrafficManager;
}

namespace minimap {

class Route;

// The minimap (and the big map) on the HUD: the window that `cameraToShow` chooses onto the
// premade top view, with the active route, the target, the badges and rings and the player's
// arrow drawn over it. Without a route (in the air) the level's finish zones are the target;
// a target off the window stands at its edge, in its direction. An escorted car (one a route
// driver drives) is marked too, at the edge when it is out of the window; with `showTraffic`
// (the big map) the traffic cars are drawn as small boxes. Nothing of the world is rendered
// for it.
class MinimapRenderer : public engine::ItemGraphic {
  public:
    engine::Ref<MinimapCamera> cameraToShow;
    // The premade top view, a content path. Loaded when the map first shows, not with the
    // screen's template: the picture is large and the boot and level build stay quick.
    std::string topView;
    engine::Vec2 worldMin{-240.f, -500.f};   // world x, z at the picture's left and bottom edges
    engine::Vec2 worldMax{240.f, 500.f};     // and at its right and top edges
    engine::Asset<engine::Sprite> arrow;     // the player, pointing up
    engine::Asset<engine::Sprite> marker;    // targets, badges, rings
    engine::Ref<engine::GameObject> player;  // the arrow's object; empty: the camera's own
    float routeWidth = 5;                    // pixels
    engine::Color routeColour{0.2f, 0.55f, 1.f, 1.f};
    engine::Color targetColour{0.95f, 0.2f, 0.2f, 1.f};
    engine::Color badgeColour{1.f, 0.8f, 0.1f, 1.f};
    engine::Color ringColour{0.3f, 0.9f, 0.4f, 1.f};
    engine::Color escortColour{0.75f, 0.35f, 1.f, 1.f};   // a car driven for the player to follow
    engine::Color trafficColour{1.f, 0.62f, 0.15f, 1.f};  // apart from the white road marks
    bool showTraffic = false;
    float arrowSize = 26;    // pixels
    float markerSize = 14;   // pixels
    float defaultSize = 80;  // metres: the window on the player vehicle while no camera is chosen

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;
    void addItems(const engine::UiRect& rect, const engine::UiRect& clip, engine::Color tint,
                  std::vector<engine::UiDrawItem>& out) const override;

    // The window shown: `cameraToShow`'s; without one, the player vehicle's own map camera or
    // a window on the player vehicle. False when there is nothing to show.
    bool window(MinimapCamera::Window& out, const engine::GameObject*& playerObject) const;

  private:
    // Badges, rings and the level's finish zones looked up now and then, not every frame.
    std::vector<engine::Ref<engine::GameObject>> badges_, rings_, targets_, escorts_;
    std::vector<engine::Ref<Route>> routes_;
    engine::Ref<traffic::TrafficManager> traffic_;
    float lookup_ = 0;
    std::shared_ptr<const engine::Sprite> picture_;
    std::string loaded_;  // the path `picture_` was loaded from (or failed to load from)
};

}  // namespace minimap
