#pragma once
#include <string>

#include "engine/ui/sprite.h"
#include "game/core/play_screen.h"
#include "game/core/session.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace vehicles {
class PoliceSiren;
}

namespace traffic {
class TrafficSystem;
}

namespace game {

class EnvironmentHandler;

// The in-level screen and controller for car, truck and helicopter play: the HUD over the
// driving view, the engine start, and the end of the level in success or failure.
class GamePlayManager : public PlayScreen {
  public:
    // The live screen, set when it starts.
    static engine::Ref<GamePlayManager>& instance() { return Session::current().gamePlayInstance; }

    engine::Ref<engine::GameObject> playerVehicle;   // Manager.stageInstance at start
    bool removeOnStart = true;                       // detach from the parent at start
    engine::Ref<engine::Text> Checpoints;            // badge count
    engine::Ref<engine::Text> RingCheckPointText;    // ring score, every frame
    engine::Ref<engine::GameObject> DirectionArrow;  // the turn hint
    engine::Ref<engine::GameObject> TrafficHolder;   // found by name when the car engine starts
    engine::Ref<engine::GameObject> StartEngineBtn;
    engine::Ref<engine::Image> Collector_Bg;           // the collector panel (two children)
    engine::Ref<engine::Image> Shortcut_ControllerBg;  // icon of the controller-mode shortcut
    engine::Asset<engine::Sprite> FuelBG;              // collector background in fuel form
    engine::Asset<engine::Sprite> Steering;            // icon while the touch-screen buttons are on
    engine::Asset<engine::Sprite> Arrow;               // icon while the steering wheel is on
    engine::Asset<engine::Sprite> Gostraight;          // turn-hint images
    engine::Asset<engine::Sprite> GoLeft;
    engine::Asset<engine::Sprite> GoRight;
    engine::Ref<engine::Button> Controller_btn;          // the controller-mode shortcut
    engine::Ref<engine::GameObject> Siren_Lights;        // shown while the siren is on
    engine::Ref<vehicles::PoliceSiren> SirenController;  // the first police siren, found at start
    engine::Ref<engine::Button> _Siren;                  // the siren toggle
    engine::Ref<engine::Button> Parking_btn;             // shown inside a finish zone
    engine::Ref<engine::Button> ChinookParking_btn;      // shown there in the Chinook mode
    bool on = false;                                     // the siren is on
    bool parking_engaged = false;                        // the level was completed
    bool fuel = false;                                   // the collector panel in fuel form
    engine::Ref<traffic::TrafficSystem> Tc_System;       // the traffic component on this screen
    engine::Ref<EnvironmentHandler> environmentHandler;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void OnGamePaused(bool isPaused) override;
    void RemoveParent();
    // Pause button.
    void GamePaused() override;
    // Start-engine button: the car's engine or the helicopter's controls, by mode and level.
    void startEngine();
    // The parking buttons and the Chinook finish zone.
    void onLevelComplete();
    // The countdown zone when its time runs out.
    void onLevelFAil();
    void RestartGame();
    // A ring passed (Checkpoint) adds 1.
    void AddScore(int score) { myScore += score; }
    int score() const { return myScore; }
    int index() const { return Index; }
    // Suffix of the level-result analytics parameters; nothing assigns it.
    const std::string& Current_level() const { return Current_level_; }

  private:
    void CarEngine();
    void ChinockEngine();
    void checkif_fuellevel();
    void setRouteDestination(int leg);
    // The level's traffic, and the holder this screen found, go.
    void removeTraffic();
    void changeContrsprite();
    void toggleController();
    void toggleSiren();
    int myScore = 0;  // rings passed in this screen's lifetime
    int Index = 0;    // the ground level whose rules apply, at start (-1 in the helicopter mode)
    std::string Current_level_;
};

}  // namespace game
