#pragma once
#include "game/gameplay/play_screen.h"

namespace game {

// The in-level screen and controller for car, truck and helicopter play. So far it carries the
// pause path; the rest of the level flow is added with the missions.
class GamePlayManager : public PlayScreen {
  public:
    // The live screen, set when it starts.
    static engine::Ref<GamePlayManager> instance;

    void start() override;
    void OnGamePaused(bool isPaused) override;
    // Pause button.
    void GamePaused();
    // A ring passed (Checkpoint) adds 1.
    void AddScore(int score) { myScore += score; }
    int score() const { return myScore; }

  private:
    int myScore = 0;  // rings passed in this screen's lifetime
};

}  // namespace game
