/*
 * Runs a countdown that fails the level when it runs out. Leaving the zone starts the count,
 * update takes the frame time off the shared total, and driving back in stops and resets it. The
 * total and the stop flag live in the session, while the level number and the displayed seconds
 * belong to this object.
 */
#include "game/gameplay/level_controller_handler.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/graphics.h"
#include "game/core/ground_rules.h"
#include "game/core/progress_keys.h"
#include "game/gameplay/game_play_manager.h"

namespace game {

namespace {

// Every countdown after the first starts from here.
constexpr float kRestartSeconds = 11;
// The level whose content carries the countdown zone.
constexpr int kCountdownLevel = 4;

}  // namespace

void LevelController_Handler::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Level_Index);
    CP_FIELD(v, realstartingtime);
    CP_FIELD(v, seconds);
    CP_FIELD(v, Countertext);
}

void LevelController_Handler::showSeconds() {
    if (engine::Text* t = Countertext.get()) t->text = std::to_string(static_cast<int>(seconds));
}

void LevelController_Handler::setCounterShown(bool on) {
    if (engine::Text* t = Countertext.get()) t->gameObject().setActive(on);
}

// fmod(11, 10) gives 1, so the display restarts at 1 while the total holds 11. The displayed value
// must stay above 0 here, or update would fail the level on its next frame.
void LevelController_Handler::reset() {
    Totaltime() = kRestartSeconds;
    seconds = std::trunc(std::fmod(Totaltime(), 10.f));
    showSeconds();
}

void LevelController_Handler::start() {
    Level_Index = groundRulesLevel(engine().prefs());
    if (Level_Index != kCountdownLevel) return;
    Totaltime() = realstartingtime;
    Stoptexttimer() = true;  // waits until the player leaves the zone
}

void LevelController_Handler::update() {
    if (!Stoptexttimer()) {
        Totaltime() -= static_cast<float>(engine().time().deltaTime);
        // Truncation drops the fraction: with 0.9 seconds left this is 0, and the check below
        // fails the level before the total itself reaches 0.
        seconds = std::trunc(Totaltime());
        showSeconds();
    }
    if (seconds <= 0) {
        if (GamePlayManager* screen = GamePlayManager::instance().get()) screen->onLevelFAil();
        setCounterShown(false);
        reset();
    }
}

void LevelController_Handler::onTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Player") || Level_Index != kCountdownLevel) return;
    setCounterShown(true);
    Stoptexttimer() = false;
}

void LevelController_Handler::onTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Player") || Level_Index != kCountdownLevel) return;
    Stoptexttimer() = true;
    setCounterShown(false);
    reset();
}

}  // namespace game
