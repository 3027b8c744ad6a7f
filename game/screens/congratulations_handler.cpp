/*
 * Starts the timed hand-over, then the confetti and sounds; the routine waits by itself, so start
 * finishes without delay.
 */
#include "game/screens/congratulations_handler.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/core/manager.h"
#include "game/presentation/mission_hooks.h"

namespace game {

void CongratulationsHandler::start() {
    startRoutine(HandOver());
    if (engine::GameObject* confetti = missionConfetti()) confetti->setActive(true);
    // Without a config the fireworks are silent, but the hand-over still comes.
    if (Manager::config) Manager::PlaySound(Manager::config->audioOptions.Fireworks);
    Manager::StopMusic();
}

// Game time: a pause holds the hand-over.
engine::Routine CongratulationsHandler::HandOver() {
    co_await engine::waitSeconds(kHandOverSeconds);
    Manager::StartLevelCompleteScreen();
}

}  // namespace game
