/*
 * Carries a game from the menus into a level and back: it brings up the car or bike play screen,
 * plays the level's cutscenes, builds the chosen mission, swaps the camera and pauses time.
 * Templates come from the configuration, and the copies made from them are mostly kept as refs in
 * the live session, where later operations find them through Manager's accessors. A level starts
 * with ShowStartCutScene, if it has such a cutscene, and AfterStartCutScene then builds the
 * mission and spawns the vehicle. Missing templates are logged or skipped rather than treated as
 * fatal.
 */
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/core/blueprint_message.h"
#include "game/core/list_access.h"
#include "game/core/manager.h"
#include "game/core/play_screen.h"
#include "game/core/popup_screen.h"
#include "game/core/progress_keys.h"
#include "game/core/session.h"
#include "packages/vehicles/chase_camera.h"

namespace game {

namespace {
// The shown car and bike screens, as the screens they both are.
engine::Ref<PlayScreen>& carScreen() {
    return Session::current().manager.carScreen;
}
engine::Ref<PlayScreen>& bikeScreen() {
    return Session::current().manager.bikeScreen;
}
}  // namespace

void Manager::EndGame() {
    auto* e = engineOrNull();
    if (!e || !config()) return;
    // A game ended while paused still has a time scale of 0, so the configured speed is put back
    // before anything else runs.
    e->setTimeScale(config()->gameSpeed);
    if (PlayScreen* g = carScreen().get()) {
        // OnHide has to come before the destroy: it leaves the paused event and brings back the
        // simple camera while the screen still exists.
        g->OnHide();
        e->destroy(g->gameObject());
        carScreen().reset();
    }
    if (PlayScreen* b = bikeScreen().get()) {
        b->OnHide();
        e->destroy(b->gameObject());
        bikeScreen().reset();
    }
    if (engine::GameObject* root = gameEngine().get()) {
        e->destroy(*root);
        gameEngine().reset();
    }
}

namespace {

// Both play screens come up the same way: from their template, into their slot, shown, with
// the menu UI faded out.
void showPlayScreen(engine::Engine& e, const TemplateRef& screen, const char* name,
                    engine::Ref<PlayScreen>& slot) {
    // A missing template leaves the slot and the UI opacity untouched, so the menu UI is not faded
    // out with nothing to take its place.
    if (!screen) {
        e.log().error(blueprintMissing(name));
        return;
    }
    engine::GameObject& copy = e.instantiate(*screen);
    // The slot is filled before OnShow, so code that OnShow reaches can already find the screen
    // through the session. A copy without a PlayScreen on its root leaves the slot empty.
    slot = engine::Ref<PlayScreen>(copy.getComponent<PlayScreen>());
    if (PlayScreen* s = slot.get()) s->OnShow();
    Manager::setUiOpacity(0);
}

}  // namespace

void Manager::StartGamePlayScreen() {
    auto* e = engineOrNull();
    if (!e || !config()) return;
    HideScreen(currentScreen());
    showPlayScreen(*e, config()->gameGUI.gamePlayManager, "Screen GUI", carScreen());
}

void Manager::StartBikeController() {
    auto* e = engineOrNull();
    if (!e || !config()) return;
    HideScreen(currentScreen());
    // The car screen goes without OnHide here. Its onDestroy still takes back the pause
    // subscription, but the camera is not switched to the simple one.
    if (PlayScreen* g = carScreen().get()) {
        e->destroy(g->gameObject());
        carScreen().reset();
    }
    showPlayScreen(*e, config()->gameGUI.bikeGamePlayManager, "Battle GUI", bikeScreen());
}

void Manager::StartCongratulationScreen() {
    auto* e = engineOrNull();
    if (!e || !config()) return;
    HideScreen(currentScreen());
    // The car screen's object stays active and only its two sets of controls are turned off,
    // whereas the bike screen is deactivated as a whole.
    if (PlayScreen* g = carScreen().get())
        if (engine::GameObject* controls = g->Controller.get()) controls->setActive(false);
    if (PlayScreen* b = bikeScreen().get()) b->gameObject().setActive(false);
    if (PlayScreen* g = carScreen().get())
        if (engine::GameObject* heli = g->ChinockController.get()) heli->setActive(false);
    if (!config()->gameGUI.congratulationsScreen) {
        e->log().error(blueprintMissing("Congo Screen"));
        return;
    }
    ShowScreen(config()->gameGUI.congratulationsScreen);
}

void Manager::ShowEndCutScene() {
    auto* e = engineOrNull();
    if (!e || !config()) return;
    // Hiding the play screen with no cutscene to follow would leave a bare view: without one
    // the level goes straight to its congratulations.
    const TemplateRef* cutscene = LevelEndCutScene();
    if (!cutscene) {
        StartCongratulationScreen();
        return;
    }
    // The flag tells the two cutscenes apart: false for an end, true in ShowStartCutScene. It is
    // set before the copy is made, so whatever runs during instantiation reads the right value.
    Session::current().cutSceneStart = false;
    e->instantiate(**cutscene);
    HideScreen(currentScreen());
    // The play screens are only deactivated, so their refs stay filled and EndGame can still hide
    // and destroy them.
    if (PlayScreen* g = carScreen().get()) g->gameObject().setActive(false);
    if (PlayScreen* b = bikeScreen().get()) b->gameObject().setActive(false);
}

// The result points into the configuration's own list, so it is good only while that list is
// unchanged. An entry without a cutscene gives null just like a bad index, which leaves the caller
// a single test.
const TemplateRef* Manager::LevelEndCutScene() {
    if (!config() || !config()->hasGamePlay) return nullptr;
    // The ground list in both modes, at the level being played.
    const auto& levels = config()->gamePlay.Level;
    // The sign is tested before the cast to an unsigned type. With 10 levels, indexes 0 to 9 pass,
    // while -1 and 10 give null.
    if (Index() < 0 || static_cast<std::size_t>(Index()) >= levels.size()) return nullptr;
    const TemplateRef& cutscene = levels[static_cast<std::size_t>(Index())].EndCutScenes;
    return cutscene ? &cutscene : nullptr;
}

const TemplateRef* Manager::LevelStartCutScene() {
    auto* e = engineOrNull();
    if (!e || !config() || !config()->hasGamePlay) return nullptr;
    // Only mode 0 has start cutscenes, and a mode that was never stored counts as 0.
    // LevelEndCutScene makes no such distinction.
    if (e->prefs().getInt(keys::Mode, 0) != 0) return nullptr;
    const auto& levels = config()->gamePlay.Level;
    if (Index() < 0 || static_cast<std::size_t>(Index()) >= levels.size()) return nullptr;
    const TemplateRef& cutscene = levels[static_cast<std::size_t>(Index())].StartCutScenes;
    return cutscene ? &cutscene : nullptr;
}

bool Manager::ShowStartCutScene() {
    auto* e = engineOrNull();
    const TemplateRef* cutscene = LevelStartCutScene();
    if (!e || !cutscene) return false;
    Session::current().cutSceneStart = true;
    e->instantiate(**cutscene);
    return true;
}

void Manager::AfterStartCutScene() {
    auto* e = engineOrNull();
    if (!e || !config()) return;
    // The old ref is dropped first, so the early returns below cannot leave it naming the previous
    // level.
    Level().reset();
    const int mode = e->prefs().getInt(keys::Mode, 0);
    if (!config()->hasGamePlay) {
        e->log().error(blueprintMissing("Mission blueprint") + ".");
        return;
    }
    if (mode == 0 || mode == 1) {
        // The index is read again from the key of the current mode. With Mode 1 and a stored
        // Level_Numb of 4, Index() becomes 4 and the mission is the ChinockMission of Level[4].
        Index() = e->prefs().getInt(mode == 1 ? keys::LevelNumb : keys::LevelNumber, 0);
        // Both modes rebuild from the ground list; the Chinook mode takes its ChinockMission.
        const Missions* m = entryAt(config()->gamePlay.Level, Index(), "GamePlay.Level", e->log());
        if (!m) return;
        const TemplateRef& mission = mode == 1 ? m->ChinockMission : m->Mission;
        if (!mission) {
            e->log().error(blueprintMissing("Mission blueprint") + ".");
            return;
        }
        engine::GameObject& copy = e->instantiate(*mission);
        Level() = engine::Ref<engine::GameObject>(&copy);
        if (engine::GameObject* root = gameEngine().get()) copy.setParent(root);
        Mission() = missionOf(copy);
    }
    // Comes last so that the level and mission refs are already set. In modes 0 and 1 a missing
    // mission returns earlier and no vehicle is spawned; another mode skips the mission and comes
    // straight here.
    VehicleSpawner();
}

namespace {

void replaceCamera(const TemplateRef& t, const char* name) {
    auto* e = Manager::engineOrNull();
    if (!e) return;
    if (engine::GameObject* cam = Manager::Camera().get()) e->destroy(*cam);
    Manager::Camera().reset();
    // By now the old camera is gone, so a missing template leaves Camera() empty and its users
    // have to test it.
    if (!t) {
        e->log().error(blueprintMissing(name));
        return;
    }
    Manager::Camera() = engine::Ref<engine::GameObject>(&e->instantiate(*t));
}

}  // namespace

void Manager::ChangeToCarControllerCamera() {
    if (!config()) return;
    replaceCamera(config()->cameraOptions.CarControllerCam, "Car Controller Camera");
    // Follow the player's vehicle, never another car of the level (the protocol car).
    if (engine::GameObject* cam = Camera().get())
        if (auto* chase = cam->getComponentInChildren<vehicles::ChaseCamera>(true))
            chase->target = stageInstance();
}

void Manager::ChangeToSimpleCamera() {
    if (config()) replaceCamera(config()->cameraOptions.SimpleCam, "Simple Camera");
}

void Manager::PauseGame(bool pause) {
    auto* e = engineOrNull();
    if (!e || !config()) return;
    if (pause) {
        // A time scale of 0 means the game is already paused, so a repeated pause raises no second
        // event. Resuming has no such test and raises the event each time.
        if (e->timeScale() == 0) return;
        e->setTimeScale(0);
    } else {
        e->setTimeScale(config()->gameSpeed);
    }
    if (OnGamePaused().size() > 0) OnGamePaused().raise(pause);
}

}  // namespace game
