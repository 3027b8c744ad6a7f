#pragma once
#include "game/gameplay/play_screen.h"

namespace game {

// The in-level screen and controller for bike play. So far it carries the pause path; the rest
// of the level flow is added with the missions.
class BikeGameManager : public PlayScreen {
  public:
    // The live screen, set when it starts.
    static engine::Ref<BikeGameManager> instance;

    void start() override;
    void OnGamePaused(bool isPaused) override;
    // Pause and resume buttons.
    void GamePaused();
    void ResumeGame();
};

}  // namespace game
