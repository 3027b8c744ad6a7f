/*
 * Switches a level from its first part to its second and exchanges the player's vehicle along with
 * it. start shows the first part and hides the second; PlayParts reverses that, then lets the
 * vehicle flags choose what is spawned, which camera and manager objects are destroyed and which
 * screen starts. The current vehicle, camera and settings are reached through Manager. A mid-level
 * cutscene comes back in through EndCutscene, which wakes the play screen, vehicle and traffic.
 */
#include "game/gameplay/mission_handler.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/pref_store.h"
#include "game/core/ground_rules.h"
#include "game/core/list_access.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/helicopter_camera.h"
#include "game/presentation/cut_scene_handler.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/chase_camera.h"

namespace game {

void MissionHandler::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Parts);
    CP_FIELD(v, SpawnPosition);
    CP_FIELD(v, SpawnRotation);
    CP_FIELD(v, confetti);
    CP_FIELD(v, cutscene);
    CP_FIELD(v, Level_Res);
    CP_FIELD(v, Car);
    CP_FIELD(v, Bike);
    CP_FIELD(v, Truck);
    CP_FIELD(v, Chinock);
    CP_FIELD(v, targets);
    CP_FIELD(v, ChinockController);
}

void MissionHandler::checkContent(const engine::ContentCheck& c) const {
    // An empty list passes, because start and PlayParts both skip a mission without parts.
    if (Parts.size() == 1) c.fail("Parts", "one entry cannot be switched: give the second part, or none");
}

bool MissionHandler::CurrentNameContains(std::string_view part) {
    MissionHandler* m = Manager::Mission().get();
    // A plain substring test on the object's name; with no current mission the answer is false for
    // every part.
    return m && m->gameObject().name().find(part) != std::string::npos;
}

namespace {

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}

template <class T>
void destroyFirstObjectOf(engine::Engine& e) {
    // Destroys the whole object that carries the component, and just the one that the search
    // returns; finding none is fine.
    if (T* c = e.findObjectOfType<T>()) e.destroy(c->gameObject());
}

vehicles::ChaseCamera* managerChaseCamera() {
    engine::GameObject* cam = Manager::Camera().get();
    return cam ? cam->getComponentInChildren<vehicles::ChaseCamera>(true) : nullptr;
}

}  // namespace

void MissionHandler::start() {
    // Overrides whatever the content loaded into this field, so that it turns true only in the
    // Chinock branch of PlayParts.
    ChinockController = false;
    if (!Parts.empty()) {
        setActive(Parts[0], true);
        if (Parts.size() >= 2)
            setActive(Parts[1], false);
        else
            engine().log().error(gameObject().name() + ": Parts needs a second entry to switch to");
    }
    setActive(confetti, false);
}

void MissionHandler::spawnHere(const TemplateRef& vehicle) {
    Manager::SpawnPlayerVehicle(vehicle, &SpawnPosition, &SpawnRotation);
}

void MissionHandler::removeCurrentVehicle() {
    engine::GameObject* current = Manager::stageInstance().get();
    // With no current vehicle the GamePlayManager is left alone too; the two are removed together
    // or not at all.
    if (!current) return;
    engine().destroy(*current);
    if (GamePlayManager::instance().alive()) destroyFirstObjectOf<GamePlayManager>(engine());
}

void MissionHandler::PlayParts() {
    // Without parts the vehicle flags have no effect either, since the exchange below is never
    // reached.
    if (Parts.empty()) return;
    if (Parts.size() < 2) {
        engine().log().error(gameObject().name() + ": Parts needs a second entry to switch to");
        return;
    }
    setActive(Parts[0], false);
    setActive(Parts[1], true);

    const GlobalInfo* config = Manager::config().get();
    // The parts have already switched here, so missing settings leave the second part showing with
    // the earlier vehicle.
    if (!config || !config->hasGamePlay || config->gamePlay.Vehicles.empty()) return;
    const auto& packs = config->gamePlay.Vehicles;
    engine::Engine& e = engine();
    // The flags are tested in the order Bike, Car, Truck, Chinock and the first one set wins: with
    // Bike and Truck both set, only the bike is spawned.
    if (Bike) {
        // The earlier vehicle stays where it stopped.
        spawnHere(packs[0].Bike);
        destroyFirstObjectOf<vehicles::ChaseCamera>(e);
        destroyFirstObjectOf<GamePlayManager>(e);
        Manager::StartBikeController();
    } else if (Car) {
        // Spawned without a pose; the mission's rotation and position are applied further down,
        // once the camera has been changed.
        engine::GameObject* car = Manager::SpawnPlayerVehicle(packs[0].Car, nullptr, nullptr);
        Manager::ChangeToCarControllerCamera();
        if (vehicles::ChaseCamera* chase = managerChaseCamera()) {
            chase->autoFocus = false;
            chase->thirdPersonDistance = 6.5f;
            chase->thirdPersonHeight = 2;
        }
        if (car) {
            car->transform().setEulerAngles(SpawnRotation);
            car->transform().setPosition(SpawnPosition);
        }
        destroyFirstObjectOf<BikeGameManager>(e);
        Manager::StartGamePlayScreen();
    } else if (Truck) {
        // The truck comes from the second vehicle set, whatever the garage chose.
        const VehiclePack* pack = entryAt(packs, 1, "GamePlay.Vehicles", e.log());
        // Tested before removeCurrentVehicle, so a missing second set leaves the player with the
        // present vehicle instead of none.
        if (!pack) return;
        removeCurrentVehicle();
        spawnHere(pack->Truck);
        Manager::StartGamePlayScreen();
        if (BikeGameManager::instance().alive()) {
            destroyFirstObjectOf<HelicopterCamera>(e);
            if (BikeGameManager* bike = Manager::BikeGameManager().get()) e.destroy(bike->gameObject());
        }
        Manager::ChangeToCarControllerCamera();
        if (vehicles::ChaseCamera* chase = managerChaseCamera()) {
            chase->autoFocus = false;
            chase->thirdPersonDistance = 25;
            chase->thirdPersonHeight = 5;
            chase->minimumFov = 50;
        }
        // Read in either mode.
        if (e.prefs().getInt(keys::LevelNumb, 0) == 4) TruckDestination() = true;
    } else if (Chinock) {
        removeCurrentVehicle();
        spawnHere(packs[0].Chinock);
        Manager::StartGamePlayScreen();
        destroyFirstObjectOf<vehicles::ChaseCamera>(e);
        // Reached only with the Chinock flag set, and Bike, Car and Truck clear; at any other
        // index the value from start stays false.
        if (Manager::Index() == 8) ChinockController = true;
    }
}

engine::Ref<engine::GameObject> MissionHandler::target(int leg) const {
    const std::string list = gameObject().name() + ".targets";
    // The list name carries the mission's object name, so an error in the log tells which mission
    // is short of targets.
    const auto* t = entryAt(targets, leg, list.c_str(), engine().log());
    return t ? *t : engine::Ref<engine::GameObject>();
}

void MissionHandler::ShowCutScene() {
    if (!cutscene) return;
    // CutSceneHandler reads this flag when the cutscene ends: true leads it to the objectives
    // screen, false to the congratulations screen. It has to be set before the copy can finish.
    CutSceneHandler::start = true;
    engine().instantiate(*cutscene);
}

void MissionHandler::EndCutscene() {
    // CutsceneLevelHandler calls this whenever its object is destroyed, whatever the mission; for
    // other names nothing is resumed.
    if (!CurrentNameContains("Level_2") && !CurrentNameContains("Level_3")) return;
    if (const GlobalInfo* config = Manager::config().get()) engine().setTimeScale(config->gameSpeed);
    GamePlayManager* screen = GamePlayManager::instance().get();
    if (screen) screen->gameObject().setActive(true);
    setActive(Manager::stageInstance(), true);
    // The vehicle kept its speed while it was held; it is handed back at rest where it stood.
    if (engine::GameObject* vehicle = Manager::stageInstance().get())
        if (auto* body = vehicle->getComponent<engine::Rigidbody>()) {
            body->setVelocity(engine::Vec3(0.f));
            body->setAngularVelocity(engine::Vec3(0.f));
        }
    // Uses the screen looked up above; without a play screen the traffic stays as it is, though
    // the vehicle has still been woken.
    if (screen) setActive(screen->TrafficHolder, true);
}

void MissionHandler::LevelPlayManager() {
    // The extra car's engine is started on ground level 4 alone, and a missing car or controller
    // is passed over.
    if (groundRulesLevel(engine().prefs()) != 4) return;
    if (engine::GameObject* extra = Level_Res.get())
        if (auto* car = extra->getComponent<vehicles::CarController>()) car->StartEngine();
}

}  // namespace game
