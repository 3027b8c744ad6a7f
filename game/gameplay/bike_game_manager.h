#pragma once
#include "engine/ui/sprite.h"
#include "game/core/play_screen.h"
#include "game/core/session.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace traffic {
class TrafficSystem;
}

namespace game {

class EnvironmentHandler;

// The in-level screen and controller for bike play: the HUD, the engine start, pause, restart
// and the completion of the level (failing zones open the fail screen themselves).
class BikeGameManager : public PlayScreen {
  public:
    // The live screen, set when it starts.
    static engine::Ref<BikeGameManager>& instance() { return Session::current().bikeInstance; }

    engine::Ref<engine::GameObject> DirectionArrow;     // the turn hint
    engine::Ref<engine::GameObject> playerBikeVehicle;  // Manager.stageInstance at start
    bool removeOnStart = true;                          // detach from the parent at start
    engine::Asset<engine::Sprite> Gostraight;           // turn-hint images
    engine::Asset<engine::Sprite> GoLeft;
    engine::Asset<engine::Sprite> GoRight;
    engine::Ref<engine::Text> Checpoints;           // badge count
    engine::Ref<engine::Button> Parking_btn;        // shown inside a finish zone
    engine::Ref<traffic::TrafficSystem> Tc_System;  // the traffic component on this screen
    engine::Ref<EnvironmentHandler> environmentHandler;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void OnGamePaused(bool isPaused) override;
    void RemoveParent();
    // Pause and resume buttons.
    void GamePaused() override;
    void ResumeGame();
    void RestartGame();
    // The parking button.
    void onLevelComplete();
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
