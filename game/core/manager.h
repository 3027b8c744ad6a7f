#pragma once
// The spine of the game: boots it, owns the configuration, moves the player between screens,
// owns the running level, the camera, the audio and the pause state. All state is static and
// reached through the class; the one instance lives on an object of the game scene.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/core/global_info.h"

namespace engine {
class AudioSource;
class Canvas;
class CanvasGroup;
class EventSystem;
class GraphicRaycaster;
class InputModule;
class Engine;
}  // namespace engine

namespace game {

class PopupScreen;
class GamePlayManager;
class BikeGameManager;
class MissionHandler;

class Manager : public engine::Behaviour {
  public:
    // Serialized field: the configuration asset.
    engine::Asset<GlobalInfo> Manager_Config;
    void reflect(engine::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    // ---- configuration
    static std::shared_ptr<GlobalInfo> config;

    // ---- boot and navigation
    static engine::Ref<PopupScreen> currentScreen;
    static engine::Ref<engine::Canvas> uiCanvas;
    static engine::Ref<engine::CanvasGroup> uiGroup;
    static engine::Ref<engine::EventSystem> uiEventSystem;
    static engine::Ref<engine::GraphicRaycaster> uiRaycaster;
    static engine::Ref<engine::InputModule> uiInputModule;

    static void ShowScreen(const TemplateRef& screen);
    static void HideScreen(const engine::Ref<PopupScreen>& screen);
    static void StartMainMenu();
    static void StartModeSelectionScreen();
    static void StartSettings();
    static void StartDailyReward();
    static void StartLevelSelection(int modeNo);
    static void StartLoadingGameScreen();
    static void StartObjectScreen();
    static void StartGarageScreen();
    static void StartLevelCompleteScreen();
    static void StartLevelFailScreen();
    static void LoadSceneAdditive();
    static void UnLoadSceneAdditive();
    static void OnRateUs();
    static void Privacy();
    // The UI root (the inner object screens are placed under), or none.
    static engine::GameObject* uiRoot();
    static void setUiOpacity(float alpha);
    static float uiOpacity();

    // ---- audio
    static const std::string MusicEnabledKey;
    static const std::string SoundsEnabledKey;
    static engine::Ref<engine::AudioSource> musicSource;
    static engine::Ref<engine::AudioSource> soundSource;
    static void InitializeAudioSystem();
    static void SetMusic(bool on);
    static void SetSound(bool on);
    static bool GetMusic();
    static bool GetSound();
    static void ReduceVolume();
    static void IncreaseVolume();
    static bool IsPlayingMusic();
    static void PlayMusic();
    static void StopMusic();
    static void PlayMusic(const AudioClipRef& clip);
    static void PlaySound(const AudioClipRef& clip);

    // ---- level set-up
    static engine::Ref<engine::GameObject> gameEngine;
    static engine::Ref<MissionHandler> Mission;
    static int Index;
    static engine::Ref<engine::GameObject> Environment;
    static engine::Ref<engine::GameObject> Level;
    static engine::Ref<engine::GameObject> stageInstance;
    static void PreLoadAssets();
    static void VehicleSpawner();
    static void CarVehicle();
    static void TruckVehicle();
    static void BikeVehicle();
    static void ChinockVehicle();
    // A copy of `vehicle` as the player's vehicle (stageInstance) under the level root, with the
    // zone handler attached, at the pose given (none: where the template put it). Null, after an
    // error in the log, when the template is missing.
    static engine::GameObject* SpawnPlayerVehicle(const TemplateRef& vehicle, const engine::Vec3* position,
                                                  const engine::Vec3* eulerAngles);

    // ---- play screens, cameras, pause, end of game
    static engine::Ref<game::GamePlayManager> GamePlayManager;
    static engine::Ref<game::BikeGameManager> BikeGameManager;
    static engine::Ref<engine::GameObject> Camera;
    static engine::Event<bool> OnGamePaused;
    static void EndGame();
    static void StartGamePlayScreen();
    static void StartBikeController();
    static void StartCongratulationScreen();
    // The level's end cutscene, or the congratulations screen when it has none.
    static void ShowEndCutScene();
    // The end cutscene of the level being played (`EndCutScenes` of `GamePlay.Level` at
    // `Index`, in both modes), or null. The play screens and ShowEndCutScene ask only this.
    static const TemplateRef* LevelEndCutScene();
    static void AfterStartCutScene();
    // The ground level's start cutscene (`StartCutScenes` of `GamePlay.Level` at `Index`, in
    // the ground mode only), or null. A level that has one is built without its mission and
    // vehicle: the cutscene's hand-back (AfterStartCutScene) makes them.
    static const TemplateRef* LevelStartCutScene();
    // Plays the level's start cutscene in place of the objectives screen; false without one.
    static bool ShowStartCutScene();
    static void ChangeToCarControllerCamera();
    static void ChangeToSimpleCamera();
    static void PauseGame(bool pause);

    // Build settings: the game's store page and the privacy-policy page.
    static const std::string storePageAddress;
    static const std::string privacyPageAddress;

    // The engine the live Manager runs in, or null before boot and after its scene went.
    static engine::Engine* engineOrNull();
    // Back to the state before any boot (used when a fresh engine starts).
    static void resetStatics();

  private:
    static void createUiRoot();
    static engine::Ref<Manager> live_;
    static void spawn(const TemplateRef& vehicle, bool chinookPose);
    static void logError(const std::string& text);
};

}  // namespace game
