/*
 * Shows one vehicle at a time, sells it for coins and starts play with an owned one. start reads
 * the stored slot into ID and PackIndex, attaches an orbit script to the main camera and fills
 * labels and buttons. The arrows then move the slot by one and swap the model, while update slides
 * the stat bars towards the values at PackIndex. Ownership lives in the preferences, one key per
 * slot, where BuyCar writes it and the buttons read it. onDisable removes the model and the script
 * and puts the camera back.
 */
#include "game/screens/garage_handler.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/core/coin_balance.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/camrotate.h"

namespace game {

namespace {

// The slot number is part of the key, so reordering the vehicle list would hand a bought slot to a
// different vehicle.
std::string carKey(int id) {
    return std::string(keys::CarPrefix) + std::to_string(id);
}

}  // namespace

void GarageHandler::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, Ui_holder);
    CP_FIELD(v, Vehicles);
    CP_FIELD(v, point);
    CP_FIELD(v, Values);
    CP_FIELD(v, Play);
    CP_FIELD(v, Buy);
    CP_FIELD(v, Owned);
    CP_FIELD(v, Shop);
    CP_FIELD(v, leftButton);
    CP_FIELD(v, rightButton);
    CP_FIELD(v, TouchPanel);
    CP_FIELD(v, SpawnerPos);
    CP_FIELD(v, ID);
    CP_FIELD(v, PackIndex);
    CP_FIELD(v, TotalScore);
    CP_FIELD(v, CarValue);
    CP_FIELD(v, GargeCam);
    CP_FIELD(v, Cam_Script);
    CP_FIELD(v, Player);
    CP_FIELD(v, Handlings);
    CP_FIELD(v, Brakes);
    CP_FIELD(v, Powers);
    CP_FIELD(v, Speeds);
    CP_FIELD(v, Handling);
    CP_FIELD(v, Brake);
    CP_FIELD(v, Power);
    CP_FIELD(v, Speed);
    CP_FIELD(v, FillMaxValue);
    CP_FIELD(v, lerpSpeed);
}

// A key that was never written reads as 0; only a stored kOwned counts.
bool GarageHandler::owned(int id) const {
    return engine().prefs().getInt(carKey(id), 0) == keys::kOwned;
}

// Overwrites Player, the handle removeModel destroys by, so callers run removeModel first or the
// old copy would stay in the scene.
void GarageHandler::showModel() {
    engine::Engine& e = engine();
    const TemplateRef* t = entryAt(Vehicles, ID, "GarageHandler.Vehicles", e.log());
    if (!t || !*t) return;
    engine::GameObject& copy = spawnAt(e, **t, point);
    copy.transform().setLocalScale(engine::Vec3(1.f));
    Player = engine::Ref<engine::GameObject>(&copy);
}

// Only the model this screen made: a level's vehicle carries the same tag.
void GarageHandler::removeModel() {
    if (engine::GameObject* p = Player.get()) engine().destroy(*p);
    Player.reset();
}

void GarageHandler::ownershipButtons() {
    const bool has = owned(ID);
    if (engine::GameObject* b = Buy.get()) b->setActive(!has);
    if (engine::GameObject* p = Play.get()) p->setActive(has);
    if (engine::GameObject* o = Owned.get()) o->setActive(has);
}

void GarageHandler::showPrice() {
    if (const int* price = entryAt(Values, ID, "GarageHandler.Values", engine().log()))
        setText(CarValue, std::to_string(*price));
}

void GarageHandler::setInteractable(const engine::Ref<engine::GameObject>& arrow, bool on) {
    if (engine::GameObject* o = arrow.get())
        if (auto* b = o->getComponent<engine::Button>()) b->interactable = on;
}

// Zero passes, so a vehicle may be free: with prices 0, 500 and -1 only entry 2 is reported.
void GarageHandler::checkContent(const engine::ContentCheck& c) const {
    for (std::size_t i = 0; i < Values.size(); ++i)
        if (Values[i] < 0) c.fail("Values", "entry " + std::to_string(i) + " is a negative price");
}

void GarageHandler::start() {
    engine::Engine& e = engine();
    engine::PrefStore& prefs = e.prefs();
    point = garageSpawnerPose();
    if (engine::GameObject* camObj = e.findWithTag("MainCamera")) {
        GargeCam = engine::Ref<engine::Camera>(camObj->getComponent<engine::Camera>());
        auto& orbit = camObj->addComponent<camrotate>();
        Cam_Script = engine::Ref<camrotate>(&orbit);
        orbit.vehicleRoot = SpawnerPos;
        orbit.Camera_ = GargeCam;
        orbit.UI = Ui_holder;
        orbit.Touchpanel = TouchPanel;
    } else {
        e.log().error("GarageHandler: no camera tagged MainCamera (is the garage scene loaded?)");
    }
    if (engine::GameObject* panel = TouchPanel.get()) panel->setActive(true);
    removeModel();
    // Slot 0 is granted before ownershipButtons reads it, so a new player has one vehicle to play
    // with.
    prefs.setInt(carKey(0), keys::kOwned);
    ID = PackIndex = prefs.getInt(keys::CarID, 0);
    // A stored slot outside the list stops the set-up here: no model, nothing more filled in.
    if (ID < 0 || static_cast<std::size_t>(ID) >= Vehicles.size()) {
        e.log().error("GarageHandler: stored CarID " + std::to_string(ID) +
                      " is outside the garage list of " + std::to_string(Vehicles.size()) + " vehicles");
        return;
    }
    showModel();
    setText(TotalScore, std::to_string(coinBalance(prefs)));
    showPrice();
    ownershipButtons();
}

void GarageHandler::NextCar() {
    const int last = static_cast<int>(Vehicles.size()) - 1;
    if (ID < last) ++ID;
    engine().prefs().setInt(keys::CarID, ID);
    // update picks the bar values by PackIndex, so this is what sends the bars towards the new
    // vehicle's figures.
    PackIndex = ID;
    removeModel();
    showModel();
    ownershipButtons();
    // With three vehicles last is 2: stepping from 1 to 2 turns the right arrow off.
    if (ID >= last) setInteractable(rightButton, false);
    setInteractable(leftButton, true);
    showPrice();
}

void GarageHandler::PrevCar() {
    if (ID > 0) --ID;
    engine().prefs().setInt(keys::CarID, ID);
    PackIndex = ID;
    removeModel();
    showModel();
    ownershipButtons();
    if (ID <= 0) setInteractable(leftButton, false);
    setInteractable(rightButton, true);
    showPrice();
}

void GarageHandler::BuyCar() {
    engine::PrefStore& prefs = engine().prefs();
    const int* price = entryAt(Values, ID, "GarageHandler.Values", engine().log());
    if (!price) return;
    // A negative price would pay the player for a vehicle; the content check refuses it.
    if (*price < 0) {
        engine().log().error("GarageHandler.Values[" + std::to_string(ID) +
                             "] is negative: " + std::to_string(*price));
        return;
    }
    // The price goes in as a negative change, 500 as -500. When changeCoins refuses, the shop
    // opens and the method ends before the ownership key is written.
    if (!changeCoins(prefs, -static_cast<long long>(*price))) {
        if (engine::GameObject* s = Shop.get()) s->setActive(true);
        return;
    }
    prefs.setInt(carKey(ID), keys::kOwned);
    if (engine::GameObject* b = Buy.get()) b->setActive(false);
    if (engine::GameObject* p = Play.get()) p->setActive(true);
    if (engine::GameObject* o = Owned.get()) o->setActive(true);
    setText(TotalScore, std::to_string(coinBalance(prefs)));
}

void GarageHandler::SelectCar() {
    engine::PrefStore& prefs = engine().prefs();
    // Runs once: the flag is raised together with the Controls value, so later presses leave
    // Controls as it is.
    if (prefs.getInt(keys::Tutorial, 0) == 0) {
        prefs.setInt(keys::Tutorial, 1);
        prefs.setInt(keys::Controls, 2);
    }
    if (owned(ID)) {
        prefs.setInt(keys::CarID, ID);
        StartGamePlay();
    }
    removeModel();
}

void GarageHandler::StartGamePlay() {
    Manager::PreLoadAssets();
    playClick();
    Manager::UnLoadSceneAdditive();
}

void GarageHandler::GoToLevelSelection() {
    Manager::StartLevelSelection(engine().prefs().getInt(keys::Mode, 0));
    playClick();
    Manager::UnLoadSceneAdditive();
}

void GarageHandler::onPOinterDown() {
    if (camrotate* c = Cam_Script.get()) c->istouch(true);
}

void GarageHandler::onPointerUp() {
    if (camrotate* c = Cam_Script.get()) c->istouch(false);
}

void GarageHandler::update() {
    // Three times the frame time, about 0.05 at 60 frames a second: the share of the remaining gap
    // each bar closes in this frame.
    lerpSpeed = static_cast<float>(engine().time().deltaTime) * 3.f;
    const auto k = static_cast<std::size_t>(PackIndex);
    // Bars move for slots 0 to 2 only. This check also returns before k is used when PackIndex is
    // negative and the cast has made it huge.
    if (PackIndex < 0 || PackIndex > 2) return;
    if (k >= Handlings.size() || k >= Powers.size() || k >= Speeds.size() || k >= Brakes.size()) return;
    show_stat(Handlings[k], Powers[k], Speeds[k], Brakes[k]);
}

void GarageHandler::show_stat(float handling, float power, float speed, float brake) {
    // A frame longer than a third of a second would give a share above 1 and throw the bar past
    // its target; clamped, it lands on it.
    const float t = std::clamp(lerpSpeed, 0.f, 1.f);
    auto fill = [&](const engine::Ref<engine::Image>& bar, float value) {
        engine::Image* img = bar.get();
        if (!img || !(FillMaxValue != 0)) return;
        // For a value of 8 and a maximum of 10 the target is 0.8: from 0.5 with a share of 0.05
        // the bar moves to 0.515.
        img->fillAmount += (value / FillMaxValue - img->fillAmount) * t;
    };
    fill(Handling, handling);
    fill(Power, power);
    fill(Speed, speed);
    fill(Brake, brake);
}

void GarageHandler::onDisable() {
    engine::Engine& e = engine();
    removeModel();
    if (camrotate* c = Cam_Script.get()) e.destroy(*c);
    // The camera was found by tag, not made here, so it is moved back to its rest pose rather than
    // destroyed.
    if (engine::Camera* cam = GargeCam.get()) {
        cam->gameObject().transform().setPosition(kRestPosition);
        cam->gameObject().transform().setEulerAngles(kRestEuler);
    }
    if (engine::GameObject* s = SpawnerPos.get()) e.destroy(*s);
}

}  // namespace game
