#pragma once
#include "engine/ui/sprite.h"
#include "game/gameplay/play_screen.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace vehicles {
class PoliceSiren;
}

namespace traffic {
class TrafficSystem;
}

namespace game {

class EnvironmentHandler;

// The in-level screen and controller for car, truck and helicopter play. So far it carries the
// pause path, the engine start and the driving controls; the rest of the level flow is added
// with the missions.
class GamePlayManager : public PlayScreen {
  public:
    // The live screen, set when it starts.
    static engine::Ref<GamePlayManager> instance;

    engine::Ref<engine::GameObject> playerVehicle;  // Manager.stageInstance at start
    engine::Ref<engine::GameObject> TrafficHolder;  // found by name when the car engine starts
    engine::Ref<engine::GameObject> StartEngineBtn;
    engine::Ref<engine::Image> Shortcut_ControllerBg;  // icon of the controller-mode shortcut
    engine::Asset<engine::Sprite> Steering;            // icon while the touch-screen buttons are on
    engine::Asset<engine::Sprite> Arrow;               // icon while the steering wheel is on
    engine::Ref<engine::Button> Controller_btn;        // the controller-mode shortcut
    engine::Ref<engine::GameObject> Siren_Lights;      // shown while the siren is on
    engine::Ref<vehicles::PoliceSiren> SirenController;  // the first police siren, found at start
    engine::Ref<engine::Button> _Siren;                // the siren toggle
    bool on = false;                                   // the siren is on
    engine::Ref<traffic::TrafficSystem> Tc_System;  // the traffic component on this screen
    engine::Ref<EnvironmentHandler> environmentHandler;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void OnGamePaused(bool isPaused) override;
    // Pause button.
    void GamePaused();
    // Start-engine button: the car's engine or the helicopter's controls, by mode and level.
    void startEngine();
    // A ring passed (Checkpoint) adds 1.
    void AddScore(int score) { myScore += score; }
    int score() const { return myScore; }

  private:
    void CarEngine();
    void ChinockEngine();
    void changeContrsprite();
    void toggleController();
    void toggleSiren();
    int myScore = 0;  // rings passed in this screen's lifetime
};

}  // namespace game
