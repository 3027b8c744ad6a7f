/*
 * Defines the shared hand-back flag, which is false until something sets it.
 */
#include "game/presentation/cutscene_handler.h"

namespace game {

bool CutsceneHandler::start = false;

}  // namespace game
