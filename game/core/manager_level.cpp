/*
 * Builds a level from the stored mode and level number: loading screen, root object, map, mission,
 * then the player's vehicle. VehicleSpawner chooses the kind of vehicle, the function for that
 * kind picks a template and tunes the camera, and SpawnPlayerVehicle makes the copy. They share
 * Index(), gameEngine() and stageInstance() through the session, so the index and root must be set
 * before a vehicle is spawned.
 */
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/core/blueprint_message.h"
#include "game/core/list_access.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/core/session.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/chase_camera.h"

namespace game {

namespace {
// The level set-up's messages end with a full stop, as they always have.
const std::string kMissionMissing = blueprintMissing("Mission blueprint") + ".";
}  // namespace

void Manager::PreLoadAssets() {
    auto* e = engineOrNull();
    if (!e || !config()) return;
    auto& prefs = e->prefs();
    const int mode = prefs.getInt(keys::Mode, 0);
    // This ends the previous level through EndGame before it shows the screen, so it has to run
    // before the new level's objects are made.
    StartLoadingGameScreen();
    engine::GameObject& root = e->createObject("Game");
    gameEngine() = engine::Ref<engine::GameObject>(&root);

    // Cleared first so that a missing map template does not leave a reference to the previous
    // level's map.
    Environment().reset();
    if (config()->gamePlay.Map) {
        engine::GameObject& map = e->instantiate(*config()->gamePlay.Map);
        Environment() = engine::Ref<engine::GameObject>(&map);
        map.setParent(&root);
    } else {
        e->log().error(blueprintMissing("Map blueprint") + ".");
    }

    if (!config()->hasGamePlay) {
        e->log().error(kMissionMissing);
    } else {
        // Stays null when the mode is neither 0 nor 1 or the index is outside its list, which
        // entryAt has then logged. An entry with an unset template gives a non-null pointer to an
        // empty reference, and only that case logs the missing mission below.
        const TemplateRef* mission = nullptr;
        if (mode == 1) {
            Index() = prefs.getInt(keys::LevelNumb, 0);
            e->log().info(std::to_string(Index()));
            if (auto* m =
                    entryAt(config()->gamePlay.ChinockLevel, Index(), "GamePlay.ChinockLevel", e->log()))
                mission = &m->ChinockMission;
        } else if (mode == 0) {
            Index() = prefs.getInt(keys::LevelNumber, 0);
            if (auto* m = entryAt(config()->gamePlay.Level, Index(), "GamePlay.Level", e->log()))
                mission = &m->Mission;
        }
        // A stored level outside the lists builds no mission and no vehicle, but the level still
        // resumes below, so the player is never left frozen behind the loading screen.
        if (mission && *mission && LevelStartCutScene()) {
            // Mission and vehicle come after the start cutscene.
        } else if (mission && *mission) {
            engine::GameObject& copy = e->instantiate(**mission);
            Level() = engine::Ref<engine::GameObject>(&copy);
            copy.setParent(&root);
            Mission() = missionOf(copy);
            // Comes last because it reads Index() and places the vehicle under the root stored
            // above.
            VehicleSpawner();
        } else if (mission) {
            e->log().error(kMissionMissing);
        }
    }
    PauseGame(false);
}

// The lookup is a function held in the session's parts; when none is set, the level simply has an
// empty mission reference.
engine::Ref<MissionHandler> Manager::missionOf(engine::GameObject& level) {
    const auto& find = Session::current().parts.missionOf;
    return find ? find(level) : engine::Ref<MissionHandler>();
}

void Manager::VehicleSpawner() {
    auto* e = engineOrNull();
    if (!e) return;
    const int mode = e->prefs().getInt(keys::Mode, 0);
    // Cleared so that stageInstance() is null, not the previous vehicle, when no new one can be
    // made.
    stageInstance().reset();
    if (mode == 0) {
        // In mode 0, indexes 3 and 7 use the truck, 5 and 6 the bike, and any other index the car.
        if (Index() == 3 || Index() == 7)
            TruckVehicle();
        else if (Index() == 5 || Index() == 6)
            BikeVehicle();
        else
            CarVehicle();
    } else if (mode == 1) {
        // In mode 1, indexes 0, 2, 4, 6 and 8 use the car and 1, 3, 5, 7 and 9 the Chinock. An
        // index outside 0 to 9 gets no vehicle.
        if (Index() >= 0 && Index() <= 9) {
            if (Index() % 2 == 0)
                CarVehicle();
            else
                ChinockVehicle();
        }
    }
}

// Looks up the level's start pose and hands it on. chinookPose selects the pose lists of mode 1,
// not the vehicle, so cars in that mode pass true as well. The configuration must already be set.
void Manager::spawn(const TemplateRef& vehicle, bool chinookPose) {
    auto* e = engineOrNull();
    if (!e) return;
    const auto& opts = config()->gameOptions;
    const auto* pos =
        entryAt(chinookPose ? opts.ChinockPosition : opts.InitialPosition, Index(),
                chinookPose ? "GameOptions.ChinockPosition" : "GameOptions.InitialPosition", e->log());
    const auto* rot =
        entryAt(chinookPose ? opts.ChinockRotation : opts.InitialRotation, Index(),
                chinookPose ? "GameOptions.ChinockRotation" : "GameOptions.InitialRotation", e->log());
    // A pose list shorter than the level index leaves the vehicle where its template put it.
    SpawnPlayerVehicle(vehicle, pos, rot);
}

engine::GameObject* Manager::SpawnPlayerVehicle(const TemplateRef& vehicle, const engine::Vec3* position,
                                                const engine::Vec3* eulerAngles) {
    auto* e = engineOrNull();
    if (!e) return nullptr;
    if (!vehicle) {
        e->log().error(
            "Vehicle blueprint not found! Make sure you have set the blueprint correctly in the Global "
            "Editor");
        return nullptr;
    }
    engine::GameObject& copy = e->instantiate(*vehicle);
    // Stored before the controls are attached, so code run by that hook can already reach the
    // vehicle through stageInstance().
    stageInstance() = engine::Ref<engine::GameObject>(&copy);
    if (engine::GameObject* root = gameEngine().get()) copy.setParent(root);
    if (const auto& add = Session::current().parts.addVehicleControls) add(copy);
    // The pose is applied after parenting and attaching controls, so neither step can override it.
    // A null pointer leaves that part of the pose alone.
    if (eulerAngles) copy.transform().setEulerAngles(*eulerAngles);
    if (position) copy.transform().setPosition(*position);
    return &copy;
}

namespace {

// A slot outside the list is logged and gives null: with four packs, slots 0 to 3 are valid and 4
// is not.
const VehiclePack* packAt(int slot, engine::Engine& e) {
    return entryAt(Manager::config()->gamePlay.Vehicles, slot, "GamePlay.Vehicles", e.log());
}

// Null when there is no camera or it carries no chase component; callers then skip their tuning.
vehicles::ChaseCamera* chaseCamera() {
    engine::GameObject* cam = Manager::Camera().get();
    return cam ? cam->getComponentInChildren<vehicles::ChaseCamera>(true) : nullptr;
}

}  // namespace

void Manager::CarVehicle() {
    auto* e = engineOrNull();
    if (!e || !config()->hasGamePlay || config()->gamePlay.Vehicles.empty()) return;
    const int mode = e->prefs().getInt(keys::Mode, 0);
    const int slot = e->prefs().getInt(keys::CarID, 0);
    const VehiclePack* pack = packAt(slot, *e);
    if (!pack) return;
    // Mode 1 stops after the spawn and camera change: the Car flag, the per-slot framing and the
    // fuel rule below belong to mode 0.
    if (mode == 1) {
        spawn(pack->Car, true);
        ChangeToCarControllerCamera();
        return;
    }
    if (mode != 0) return;
    spawn(pack->Car, false);
    e->prefs().setInt(keys::Car, 1);
    // Must come before chaseCamera(), which searches whatever Camera() holds at that moment.
    ChangeToCarControllerCamera();
    if (auto* cam = chaseCamera()) {
        struct Fit {
            float distance, height;
        };
        // Slots 1 to 3 map to entries 0 to 2, so slot 3 gets distance 10.5 and height 2. Other
        // slots, 0 included, keep the camera's own values.
        if (slot >= 1 && slot <= 3) {
            static constexpr Fit kFits[] = {{8.7f, 2.f}, {7.5f, 2.f}, {10.5f, 2.f}};
            cam->thirdPersonDistance = kFits[slot - 1].distance;
            cam->thirdPersonHeight = kFits[slot - 1].height;
            cam->autoFocus = false;
        }
    }
    // Level index 8 is the one where this code turns fuel use on. The vehicle is null here if the
    // car template was missing.
    if (Index() == 8) {
        engine::GameObject* car = stageInstance().get();
        if (auto* controller = car ? car->getComponent<vehicles::CarController>() : nullptr) {
            controller->useFuelConsumption = true;
            controller->fuelConsumptionRate = 1.f;
        }
    }
}

void Manager::TruckVehicle() {
    auto* e = engineOrNull();
    if (!e || !config()->hasGamePlay || config()->gamePlay.Vehicles.empty()) return;
    const VehiclePack* pack = packAt(e->prefs().getInt(keys::CarID, 0), *e);
    if (!pack) return;
    spawn(pack->Truck, false);
    ChangeToCarControllerCamera();
    // One framing for every truck, whichever slot it came from, and farther back than the car
    // distances.
    if (auto* cam = chaseCamera()) {
        cam->autoFocus = false;
        cam->thirdPersonDistance = 25;
        cam->thirdPersonHeight = 5;
        cam->minimumFov = 50;
    }
}

void Manager::BikeVehicle() {
    auto* e = engineOrNull();
    if (!e) return;
    // The current camera goes before the checks below, so it is removed even if no bike can be
    // spawned.
    if (engine::GameObject* cam = Camera().get()) e->destroy(*cam);
    if (!config()->hasGamePlay || config()->gamePlay.Vehicles.empty()) return;
    const VehiclePack* pack = packAt(e->prefs().getInt(keys::CarID, 0), *e);
    if (pack) spawn(pack->Bike, false);
}

void Manager::ChinockVehicle() {
    auto* e = engineOrNull();
    if (!e) return;
    if (engine::GameObject* cam = Camera().get()) e->destroy(*cam);
    if (!config()->hasGamePlay || config()->gamePlay.Vehicles.empty()) return;
    // A fixed slot, independent of CarID; a list of fewer than four packs logs an error and spawns
    // nothing.
    const VehiclePack* pack = packAt(3, *e);
    if (pack) spawn(pack->Chinock, true);
}

}  // namespace game
