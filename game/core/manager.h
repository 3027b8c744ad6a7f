#pragma once
// The spine of the game: boots it, owns the configuration, moves the player between screens,
// owns the running level, the camera, the audio and the pause state. The state lives in the
// engine's Session; the static names reach the live one. The instance is on an object of the
// game scene.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/core/global_info.h"
#include "game/core/session.h"

namespace game {

class Manager : public engine::Behaviour {
  public:
    // Serialized field: the configuration asset.
    engine::Asset<GlobalInfo> Manager_Config;
    void reflect(engine::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    // ---- configuration
    static std::shared_ptr<GlobalInfo>& config() { return Session::current().manager.config; }

    // ---- boot and navigation
    static engine::Ref<PopupScreen>& currentScreen() { return Session::current().manager.currentScreen; }
    static engine::Ref<engine::Canvas>& uiCanvas() { return Session::current().manager.uiCanvas; }
    static engine::Ref<engine::CanvasGroup>& uiGroup() { return Session::current().manager.uiGroup; }
    static engine::Ref<engine::EventSystem>& uiEventSystem() {
        return Session::current().manager.uiEventSystem;
    }
    static engine::Ref<engine::GraphicRaycaster>& uiRaycaster() {
        return Session::current().manager.uiRaycaster;
    }
    static engine::Ref<engine::InputModule>& uiInputModule() {
        return Session::current().manager.uiInputModule;
    }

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
    static engine::Ref<engine::AudioSource>& musicSource() { return Session::current().manager.musicSource; }
    static engine::Ref<engine::AudioSource>& soundSource() { return Session::current().manager.soundSource; }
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
    static engine::Ref<engine::GameObject>& gameEngine() { return Session::current().manager.gameEngine; }
    static engine::Ref<MissionHandler>& Mission() { return Session::current().manager.mission; }
    static int& Index() { return Session::current().manager.index; }
    static engine::Ref<engine::GameObject>& Environment() { return Session::current().manager.environment; }
    static engine::Ref<engine::GameObject>& Level() { return Session::current().manager.level; }
    static engine::Ref<engine::GameObject>& stageInstance() {
        return Session::current().manager.stageInstance;
    }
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
    // The shown play screens (defined beside them, in game/gameplay).
    static engine::Ref<game::GamePlayManager> GamePlayManager();
    static engine::Ref<game::BikeGameManager> BikeGameManager();
    static engine::Ref<engine::GameObject>& Camera() { return Session::current().manager.camera; }
    static engine::Event<bool>& OnGamePaused() { return Session::current().manager.onGamePaused; }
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

  private:
    static void createUiRoot();
    static void spawn(const TemplateRef& vehicle, bool chinookPose);
    // The mission handler of a level copy (none without the game's level parts).
    static engine::Ref<MissionHandler> missionOf(engine::GameObject& level);
    static void logError(const std::string& text);
};

}  // namespace game
