/*
 * Wires the current vehicle's map cameras to the minimap and big-map renderers once at start, then
 * flips between the two maps on request. The vehicle comes from whichever play screen is live, and
 * its PlayerResources component supplies the big-map camera. Opening and closing work by switching
 * objects active or inactive; references that resolve to nothing are skipped, so a screen with a
 * missing panel still switches the rest.
 */
#include "game/gameplay/game_ui.h"

#include "game/core/manager.h"
#include "game/core/player_resources.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/game_play_manager.h"
#include "packages/minimap/minimap_camera.h"
#include "packages/minimap/minimap_renderer.h"

namespace game {

namespace {

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}

PlayerResources* resourcesOf(engine::GameObject* vehicle) {
    return vehicle ? vehicle->getComponent<PlayerResources>() : nullptr;
}

}  // namespace

void GameUI::start() {
    // The car screen is looked up first, so a car screen without a vehicle does not fall back to
    // the bike's. The live screen and its vehicle must be set before this runs, because the lookup
    // is not repeated.
    engine::GameObject* vehicle = nullptr;
    if (GamePlayManager* s = GamePlayManager::instance().get())
        vehicle = s->playerVehicle.get();
    else if (BikeGameManager* b = BikeGameManager::instance().get())
        vehicle = b->playerBikeVehicle.get();
    else
        return;
    if (!vehicle) return;
    if (engine::GameObject* mini = panels.miniMap.get())
        if (auto* r = mini->getComponentInChildren<minimap::MinimapRenderer>(true))
            if (auto* cam = vehicle->getComponent<minimap::MinimapCamera>())
                r->cameraToShow = engine::Ref<minimap::MinimapCamera>(cam);
    engine::GameObject* big = panels.bigMap.get();
    PlayerResources* res = resourcesOf(vehicle);
    // Null when the vehicle has no PlayerResources; the big map then stays unconnected, while the
    // minimap link made above remains.
    engine::GameObject* bigCamera = res ? res->bigMapCamera.get() : nullptr;
    if (big && bigCamera)
        if (auto* r = big->getComponentInChildren<minimap::MinimapRenderer>(true))
            if (auto* cam = bigCamera->getComponentInChildren<minimap::MinimapCamera>(true)) {
                // The vehicle's big-map window follows the camera that the pinch and pan move.
                if (!cam->follow) cam->follow = mapUI.bigMapView;
                r->cameraToShow = engine::Ref<minimap::MinimapCamera>(cam);
            }
}

void GameUI::ShowBigMap(bool active) {
    setActive(panels.bigMap, active);
    setActive(panels.miniMap, !active);
    setActive(panels.controlsCanvas, !active);
    if (engine::Camera* view = mapUI.bigMapView.get()) view->gameObject().setActive(active);
    if (engine::GameObject* cam = Manager::Camera().get()) cam->setActive(false);
    if (BikeGameManager::instance().alive()) {
        if (PlayerResources* stage = resourcesOf(Manager::stageInstance().get()))
            setActive(stage->BikeCamera, false);
        if (PlayerResources* bike = resourcesOf(BikeGameManager::instance()->playerBikeVehicle.get()))
            setActive(bike->bigMapCamera, true);
    }
    if (GamePlayManager* s = GamePlayManager::instance().get())
        if (PlayerResources* res = resourcesOf(s->playerVehicle.get())) setActive(res->bigMapCamera, true);
}

// The flag reads the other way round from ShowBigMap: true here turns the big map and its view off
// and the minimap and driving controls on.
void GameUI::HideBigMap(bool active) {
    setActive(panels.bigMap, !active);
    setActive(panels.miniMap, active);
    setActive(panels.controlsCanvas, active);
    if (engine::Camera* view = mapUI.bigMapView.get()) view->gameObject().setActive(!active);
    if (engine::GameObject* cam = Manager::Camera().get()) cam->setActive(true);
    if (BikeGameManager::instance().alive())
        if (PlayerResources* stage = resourcesOf(Manager::stageInstance().get()))
            setActive(stage->BikeCamera, true);
}

}  // namespace game
