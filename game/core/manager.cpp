#include "game/core/manager.h"

#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/core/list_access.h"
#include "game/core/popup_screen.h"
#include "game/core/progress_keys.h"

namespace game {

std::shared_ptr<GlobalInfo> Manager::config;
engine::Ref<PopupScreen> Manager::currentScreen;
engine::Ref<engine::Canvas> Manager::uiCanvas;
engine::Ref<engine::CanvasGroup> Manager::uiGroup;
engine::Ref<engine::EventSystem> Manager::uiEventSystem;
engine::Ref<engine::GraphicRaycaster> Manager::uiRaycaster;
engine::Ref<engine::InputModule> Manager::uiInputModule;
std::string Manager::storePageAddress = "https://play.example.com/store/apps/details?id=com.citypatrol.game";
std::string Manager::privacyPageAddress = "https://citypatrol.example.com/privacy-policy";
engine::Ref<Manager> Manager::live_;

namespace {
constexpr const char* kGarageScene = "Garage changing";
const char* kBlueprintHint =
    " not found! Make sure you have set the blueprint correctly in the Global Editor";
}  // namespace

void Manager::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Manager_Config);
}

engine::Engine* Manager::engineOrNull() {
    Manager* m = live_.get();
    return m && m->owner() ? &m->engine() : nullptr;
}

void Manager::logError(const std::string& text) {
    if (auto* e = engineOrNull()) e->log().error(text);
}

void Manager::resetStatics() {
    config.reset();
    currentScreen.reset();
    uiCanvas.reset();
    uiGroup.reset();
    uiEventSystem.reset();
    uiRaycaster.reset();
    uiInputModule.reset();
    musicSource.reset();
    soundSource.reset();
    gameEngine.reset();
    Mission.reset();
    Index = 0;
    Environment.reset();
    Level.reset();
    stageInstance.reset();
    GamePlayManager.reset();
    BikeGameManager.reset();
    Camera.reset();
    OnGamePaused.clear();
    live_.reset();
}

void Manager::awake() {
    resetStatics();
    live_ = engine::Ref<Manager>(this);
    engine::Engine& e = engine();
    // 1. The game's log lines are for development; a normal run emits none.
    e.log().setEnabled(false);
    // 2. Publish the configuration: a copy, since the audio switches are written at run time.
    config = Manager_Config ? std::make_shared<GlobalInfo>(*Manager_Config) : std::make_shared<GlobalInfo>();
    // 3-5. The UI root.
    createUiRoot();
    // 6.
    StartMainMenu();
    // 7.
    e.setTimeScale(config->gameSpeed);
    // 8-10.
    InitializeAudioSystem();
    SetMusic(e.prefs().getInt(MusicEnabledKey, 1) > 0);
    SetSound(e.prefs().getInt(SoundsEnabledKey, 1) > 0);
    // 11.
    if (config->cameraOptions.SimpleCam)
        Camera = engine::Ref<engine::GameObject>(&e.instantiate(*config->cameraOptions.SimpleCam));
}

void Manager::onDestroy() {
    if (live_.get() == this) live_.reset();
}

// ---------------------------------------------------------------- screens

void Manager::ShowScreen(const TemplateRef& screen) {
    setUiOpacity(1);
    auto* e = engineOrNull();
    if (!screen || !e) return;
    engine::GameObject& copy = e->instantiate(*screen);
    currentScreen = engine::Ref<PopupScreen>(copy.getComponent<PopupScreen>());
    if (engine::GameObject* root = uiRoot()) copy.setParent(root, false);
}

void Manager::HideScreen(const engine::Ref<PopupScreen>& screen) {
    PopupScreen* s = screen.get();
    // A screen whose destruction is pending counts as destroyed: OnHide runs once.
    if (!s || s->destroyPending() || (s->owner() && s->gameObject().destroyPending())) return;
    s->OnHide();
    if (auto* e = engineOrNull(); e && s->owner()) e->destroy(s->gameObject());
}

namespace {

// The shared steps of every screen move.
void move(bool endsLevel, void (*extra)(), const TemplateRef& screen, const char* name) {
    if (endsLevel) Manager::EndGame();
    Manager::HideScreen(Manager::currentScreen);
    if (extra) extra();
    if (!screen) {
        if (auto* e = Manager::engineOrNull()) e->log().error(std::string(name) + kBlueprintHint);
        return;
    }
    Manager::ShowScreen(screen);
}

const GameGUI* gui() {
    return Manager::config ? &Manager::config->gameGUI : nullptr;
}

}  // namespace

void Manager::StartMainMenu() {
    if (!gui()) return;
    move(true, &Manager::IncreaseVolume, gui()->mainMenuScreen, "Main Menu Screen");
}
void Manager::StartModeSelectionScreen() {
    if (!gui()) return;
    move(true, nullptr, gui()->modeSelectScreen, "Mode Selection Screen");
}
void Manager::StartSettings() {
    if (!gui()) return;
    move(true, nullptr, gui()->settings, "Settings Screen");
}
void Manager::StartDailyReward() {
    if (!gui()) return;
    move(true, nullptr, gui()->DailyRewardScreen, "Daily Reward Screen");
}
void Manager::StartLoadingGameScreen() {
    if (!gui()) return;
    move(true, nullptr, gui()->LoadingScreen, "Loading Screen");
}
void Manager::StartObjectScreen() {
    if (!gui()) return;
    move(false, nullptr, gui()->ObjectiveScreen, "Objective Screen");
}
void Manager::StartGarageScreen() {
    if (!gui()) return;
    move(false, nullptr, gui()->GarageHandlerScreen, "Garage Screen");
}
void Manager::StartLevelCompleteScreen() {
    if (!gui()) return;
    move(true, nullptr, gui()->LevelCompleteScreen, "Level complete Screen");
}
void Manager::StartLevelFailScreen() {
    if (!gui()) return;
    move(true, nullptr, gui()->LevelFailScreen, "Level Fail Screen");
}

void Manager::StartLevelSelection(int modeNo) {
    auto* e = engineOrNull();
    if (!e || !gui()) return;
    e->prefs().setInt(keys::Mode, modeNo);
    const int mode = e->prefs().getInt(keys::Mode, modeNo);
    EndGame();
    HideScreen(currentScreen);
    const TemplateRef* screen = mode == 0   ? &gui()->levelSelectionScreen
                                : mode == 1 ? &gui()->chinocklevelSelectionScreen
                                            : nullptr;
    if (!screen) return;  // another mode shows nothing and logs nothing
    if (!*screen) {
        e->log().error(std::string("Level Selection Screen") + kBlueprintHint);
        return;
    }
    ShowScreen(*screen);
}

void Manager::LoadSceneAdditive() {
    if (auto* e = engineOrNull()) e->loadSceneAdditive(kGarageScene);
}

void Manager::UnLoadSceneAdditive() {
    if (auto* e = engineOrNull()) e->unloadSceneAsync(kGarageScene);
}

void Manager::OnRateUs() {
    if (auto* e = engineOrNull()) e->app().openUrl(storePageAddress);
}

void Manager::Privacy() {
    if (auto* e = engineOrNull()) e->app().openUrl(privacyPageAddress);
}

}  // namespace game
