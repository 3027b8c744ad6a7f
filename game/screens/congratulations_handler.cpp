/*
 * Starts the delayed hand-over first, then the effects. The hand-over needs neither a mission,
 * confetti nor a config, so the screen moves on when they are absent.
 */
#include "game/screens/congratulations_handler.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/core/manager.h"
#include "game/gameplay/mission_handler.h"

namespace game {

void CongratulationsHandler::start() {
    startRoutine(HandOver());
    if (MissionHandler* mission = Manager::Mission().get())
        if (engine::GameObject* confetti = mission->confetti.get()) confetti->setActive(true);
    // Without a config there is no clip to name, so the sound is skipped.
    if (Manager::config()) Manager::PlaySound(Manager::config()->audioOptions.Fireworks);
    Manager::StopMusic();
}

// Game time: a pause holds the hand-over.
engine::Routine CongratulationsHandler::HandOver() {
    co_await engine::waitSeconds(kHandOverSeconds);
    Manager::StartLevelCompleteScreen();
}

}  // namespace game
