/*
 * Turns the trigger zones a player vehicle touches into game events, chosen by the zone's tag.
 * Entering collects, hints, parks, fails or starts a cutscene; staying offers the parking buttons
 * and closes gates; leaving undoes these or moves the mission on. The car and bike screens are
 * looked up at each use and a null one is skipped, so the same component serves both. The badge
 * count is kept in the preferences, reset at start and raised by each badge.
 */
#include "game/gameplay/controls_script.h"

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/environment_handler.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_end_steps.h"
#include "game/gameplay/mission_handler.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/vehicle_scene.h"

namespace game {

namespace {

// Below this speed (km/h) a car may park in the finish area.
constexpr float kParkingSpeedKmh = 30;

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}

// For component references this switches the whole owning object, not just the component. Calls
// with a GameObject reference pick the plain overload above, since a non-template wins an equal
// match.
template <class T>
void setActive(const engine::Ref<T>& c, bool on) {
    if (T* t = c.get()) t->gameObject().setActive(on);
}

// Taking a pointer to member lets callers name a clip without touching the configuration, which
// may be null.
void playClip(const AudioClipRef AudioOptions::*clip) {
    if (const GlobalInfo* config = Manager::config().get()) Manager::PlaySound(config->audioOptions.*clip);
}

void showTurnHint(const engine::Ref<engine::GameObject>& arrow, const engine::Asset<engine::Sprite>& sprite) {
    engine::GameObject* a = arrow.get();
    if (!a) return;
    a->setActive(true);
    if (auto* image = a->getComponentInChildren<engine::Image>()) image->sprite = sprite;
}

// Searches the zone and its children first, then its parents, so the trigger may sit above or
// below the gate's animator. A zone with no animator is ignored.
void setGateClosed(engine::GameObject& zone, bool closed) {
    auto* animator = zone.getComponentInChildren<engine::Animator>(true);
    if (!animator) animator = zone.getComponentInParent<engine::Animator>();
    if (animator) animator->setBool("Close", closed);
}

void deactivateRoutes(const engine::Ref<EnvironmentHandler>& env) {
    if (EnvironmentHandler* h = env.get()) setActive(h->Routes, false);
}

}  // namespace

void ControlsScript::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Index);
}

void ControlsScript::start() {
    Index = engine().prefs().getInt(keys::LevelNumber, 0);
    // Each spawned vehicle starts its badge count from zero.
    engine().prefs().setInt(keys::Checkpoint, 0);
}

// The tags form one chain, so a zone has a single effect and an unknown tag has none.
void ControlsScript::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& zone = other.gameObject();
    const std::string& tag = other.tag();
    if (tag == "Badge")
        collectBadge(zone);
    else if (tag == "Parked")
        parked(zone);
    else if (tag == "TurnLeft" || tag == "TurnRight" || tag == "Straight")
        turnHint(zone, tag.c_str());
    else if (tag == "Parking") {
        playClip(&AudioOptions::Parking);
        // Removing the zone keeps the clip from playing again on a second pass.
        engine().destroy(zone);
    } else if (tag == "LevelFail")
        levelFail();
    else if (tag == "cutscene")
        cutscene(zone);
}

// The stored count is the source and the labels only mirror it: a stored 2 shows and stores 3. It
// is stored even when neither screen is live.
void ControlsScript::collectBadge(engine::GameObject& badge) {
    const int n = engine().prefs().getInt(keys::Checkpoint, 0) + 1;
    const std::string shown = std::to_string(n);
    if (GamePlayManager* screen = GamePlayManager::instance().get())
        if (engine::Text* label = screen->Checpoints.get()) label->text = shown;
    if (BikeGameManager* screen = BikeGameManager::instance().get())
        if (engine::Text* label = screen->Checpoints.get()) label->text = shown;
    engine().prefs().setInt(keys::Checkpoint, n);
    engine().destroy(badge);
    playClip(&AudioOptions::CollectionSound);
}

// Ends the first part of a mission: the raised drag slows the vehicle, the traffic goes, and the
// zone is switched off so that it cannot trigger again. The minimap routes are hidden on the bike
// screen for Level_7 and on the car screen for Level_10. PlayParts() comes last, once all that is
// cleared away.
void ControlsScript::parked(engine::GameObject& zone) {
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) body->setDrag(3);
    removeLevelTraffic(engine());
    zone.setActive(false);
    if (MissionHandler::CurrentNameContains("Level_7"))
        if (BikeGameManager* screen = BikeGameManager::instance().get())
            deactivateRoutes(screen->environmentHandler);
    if (MissionHandler::CurrentNameContains("Level_10"))
        if (GamePlayManager* screen = GamePlayManager::instance().get())
            deactivateRoutes(screen->environmentHandler);
    if (MissionHandler* mission = Manager::Mission().get()) mission->PlayParts();
}

void ControlsScript::turnHint(engine::GameObject& zone, const char* tag) {
    // The view makes == compare the text; on the raw pointers it would compare addresses.
    const std::string_view t = tag;
    GamePlayManager* car = GamePlayManager::instance().get();
    BikeGameManager* bike = BikeGameManager::instance().get();
    if (t == "TurnLeft") {
        playClip(&AudioOptions::TurnLeft);
        if (car) showTurnHint(car->DirectionArrow, car->GoLeft);
        if (bike) showTurnHint(bike->DirectionArrow, bike->GoLeft);
    } else if (t == "TurnRight") {
        playClip(&AudioOptions::TurnRight);
        if (car) showTurnHint(car->DirectionArrow, car->GoRight);
        if (bike) showTurnHint(bike->DirectionArrow, bike->GoRight);
    } else {
        playClip(&AudioOptions::GoStraight);
        if (car) showTurnHint(car->DirectionArrow, car->Gostraight);
        if (bike) showTurnHint(bike->DirectionArrow, bike->Gostraight);
    }
    // Each hint has its own timer; an earlier one still hides the arrow when it ends.
    startRoutine(hideTurnHintLater());
    // The zone can go at once, because the timer runs on this component and the tag has already
    // been used.
    engine().destroy(zone);
}

// The screens are fetched after the wait, since either may have gone meanwhile. With hints at 0
// and 1.5 seconds, the first timer hides the arrow at 2.
engine::Routine ControlsScript::hideTurnHintLater() {
    co_await engine::waitSeconds(kTurnHintSeconds);
    if (GamePlayManager* screen = GamePlayManager::instance().get()) setActive(screen->DirectionArrow, false);
    if (BikeGameManager* screen = BikeGameManager::instance().get()) setActive(screen->DirectionArrow, false);
}

// Unlike GamePlayManager::onLevelFAil(), this sends no analytics event of its own and does not
// destroy the screen.
void ControlsScript::levelFail() {
    removeLevelTraffic(engine());
    Manager::StartLevelFailScreen();
    stopClock();
    cleanSkidmarks(engine());
}

void ControlsScript::cutscene(engine::GameObject& zone) {
    if (!MissionHandler::CurrentNameContains("Level_2") && !MissionHandler::CurrentNameContains("Level_3"))
        return;
    // Without a cutscene to play, nothing would ever hand the screen and the vehicle back.
    MissionHandler* mission = Manager::Mission().get();
    if (!mission || !mission->cutscene) return;
    mission->ShowCutScene();
    if (GamePlayManager* screen = GamePlayManager::instance().get()) {
        // Screen, traffic and vehicle are only deactivated, not destroyed, so they can be brought
        // back after the cutscene.
        screen->gameObject().setActive(false);
        setActive(screen->TrafficHolder, false);
    }
    setActive(Manager::stageInstance(), false);
    zone.setActive(false);
}

// Runs for as long as the contact lasts, so the parking button can still appear when a car slows
// down inside the zone.
void ControlsScript::onTriggerStay(engine::Collider& other) {
    if (other.compareTag("Levelcomplete"))
        showParkingButtons();
    else if (other.compareTag("Gate"))
        setGateClosed(other.gameObject(), true);
}

void ControlsScript::showParkingButtons() {
    const int mode = engine().prefs().getInt(keys::Mode, 0);
    // A completed level parks no more.
    if (GamePlayManager* screen = GamePlayManager::instance().get(); screen && !screen->levelCompleted()) {
        // Mode 1 offers both buttons at any speed. Mode 0 needs an active car below the limit:
        // 29.9 km/h shows the button, 30 does not. Speeding up again does not hide it; leaving the
        // zone does.
        if (mode == 1) {
            setActive(screen->ChinookParking_btn, true);
            setActive(screen->Parking_btn, true);
        } else if (mode == 0) {
            vehicles::CarController* car = engine().service<vehicles::VehicleScene>().activePlayerCar();
            if (car && car->speedKmh() < kParkingSpeedKmh) setActive(screen->Parking_btn, true);
        }
    }
    // The bike's button depends on neither the mode nor the speed.
    if (BikeGameManager* screen = BikeGameManager::instance().get(); screen && !screen->levelCompleted())
        setActive(screen->Parking_btn, true);
}

void ControlsScript::onTriggerExit(engine::Collider& other) {
    engine::GameObject& zone = other.gameObject();
    if (other.compareTag("Levelcomplete")) {
        // Both parking buttons go with the zone: the level is finished where it is parked.
        if (GamePlayManager* screen = GamePlayManager::instance().get()) {
            setActive(screen->Parking_btn, false);
            setActive(screen->ChinookParking_btn, false);
            // Once the level has been completed here the zone is destroyed on leaving, so it
            // cannot offer the buttons again.
            if (screen->parking_engaged) engine().destroy(zone);
        }
        if (BikeGameManager* screen = BikeGameManager::instance().get())
            setActive(screen->Parking_btn, false);
    } else if (other.compareTag("Gate")) {
        setGateClosed(zone, false);
    } else if (other.compareTag("ReFuel")) {
        // The mission moves on when the vehicle leaves the refuelling zone, not when it enters.
        if (MissionHandler* mission = Manager::Mission().get()) mission->PlayParts();
    }
}

}  // namespace game
