/*
 * Filters trigger entries by the Player tag, then raises the ring's event before adding to the
 * score.
 */
#include "game/gameplay/checkpoint.h"

#include "engine/physics/collider.h"
#include "game/gameplay/game_play_manager.h"

namespace game {

void Checkpoint::onTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Player")) return;
    CheckpointActivated.raise();
    if (GamePlayManager* screen = GamePlayManager::instance().get()) screen->AddScore(1);
}

}  // namespace game
