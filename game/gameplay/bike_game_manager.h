#pragma once
#include "game/gameplay/play_screen.h"

namespace traffic {
class TrafficSystem;
}

namespace game {

class EnvironmentHandler;

// The in-level screen and controller for bike play. So far it carries the pause path, the
// engine start and the riding controls; the rest of the level flow is added with the missions.
class BikeGameManager : public PlayScreen {
  public:
    // The live screen, set when it starts.
    static engine::Ref<BikeGameManager> instance;

    engine::Ref<engine::GameObject> playerBikeVehicle;  // Manager.stageInstance at start
    engine::Ref<traffic::TrafficSystem> Tc_System;  // the traffic component on this screen
    engine::Ref<EnvironmentHandler> environmentHandler;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void OnGamePaused(bool isPaused) override;
    // Pause and resume buttons.
    void GamePaused();
    void ResumeGame();
    // Start-engine button: the bike's engine, or the helicopter's controls in Chinook level 3.
    void startEngine();
    // The stored "Level_Number", read when the engine is started; 0 before.
    int index() const { return Index; }

  private:
    void BikeEngine();
    void ChinockEngine();
    int Index = 0;
};

}  // namespace game
