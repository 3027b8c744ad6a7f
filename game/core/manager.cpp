#include "game/core/manager.h"

#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/canvas.h"
#include "game/build_settings.h"
#include "game/core/blueprint_message.h"
#include "game/core/boot_scenes.h"
#include "game/core/list_access.h"
#include "game/core/popup_screen.h"
#include "game/core/progress_keys.h"
#include "game/core/session.h"

namespace game {

const std::string Manager::storePageAddress = build::kStorePageAddress;
const std::string Manager::privacyPageAddress = build::kPrivacyPageAddress;

void Manager::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Manager_Config);
}

engine::Engine* Manager::engineOrNull() {
    Session* session = Session::live();
    Manager* m = session ? session->state.manager.live.get() : nullptr;
    return m && m->owner() ? &m->engine() : nullptr;
}

void Manager::logError(const std::string& text) {
    if (auto* e = engineOrNull()) e->log().error(text);
}

void Manager::awake() {
    engine::Engine& e = engine();
    // The boot starts this engine's game over: whatever an earlier Manager of it left goes.
    Session& session = e.service<Session>();
    session.makeLive();
    session.state.manager = ManagerState{};
    session.state.manager.live = engine::Ref<Manager>(this);
    // The game's log lines are for development; a normal run emits none.
    e.log().setEnabled(false);
    // Publish the configuration: a copy, since the audio switches are written at run time.
    config() =
        Manager_Config ? std::make_shared<GlobalInfo>(*Manager_Config) : std::make_shared<GlobalInfo>();
    // The overlay canvas every screen is placed under, then the first screen in it.
    createUiRoot();
    StartMainMenu();
    e.setTimeScale(config()->gameSpeed);
    // The music and sound sources, switched as the player last left them (on when never set).
    InitializeAudioSystem();
    SetMusic(e.prefs().getInt(MusicEnabledKey, 1) > 0);
    SetSound(e.prefs().getInt(SoundsEnabledKey, 1) > 0);
    // The menus' camera, until a level brings its own.
    if (config()->cameraOptions.SimpleCam)
        Camera() = engine::Ref<engine::GameObject>(&e.instantiate(*config()->cameraOptions.SimpleCam));
}

void Manager::onDestroy() {
    if (Session* session = engine().findService<Session>())
        if (session->state.manager.live.get() == this) session->state.manager.live.reset();
}

// ---------------------------------------------------------------- screens

void Manager::ShowScreen(const TemplateRef& screen) {
    setUiOpacity(1);
    auto* e = engineOrNull();
    if (!screen || !e) return;
    engine::GameObject& copy = e->instantiate(*screen);
    currentScreen() = engine::Ref<PopupScreen>(copy.getComponent<PopupScreen>());
    // A screen with a surface of its own (drawn over the play screen) stays one.
    if (copy.getComponent<engine::Canvas>()) return;
    if (engine::GameObject* root = uiRoot()) copy.setParent(root, false);
}

void Manager::HideScreen(const engine::Ref<PopupScreen>& screen) {
    PopupScreen* s = screen.get();
    // A screen whose destruction is pending counts as destroyed: OnHide runs once.
    if (!s || s->destroyPending() || (s->owner() && s->gameObject().destroyPending())) return;
    // OnHide runs before the destroy request, while the screen and its object are still usable.
    s->OnHide();
    if (auto* e = engineOrNull(); e && s->owner()) e->destroy(s->gameObject());
}

namespace {

// The menu moves that differ only in what they end first, what they do between hiding and
// showing, the screen they show and the name the missing-screen message gives it.
struct ScreenMove {
    bool endsLevel;
    void (*extra)();
    TemplateRef GameGUI::*screen;
    const char* name;
};
enum Move {
    MainMenu,
    ModeSelection,
    SettingsScreen,
    DailyReward,
    Loading,
    Objective,
    Garage,
    LevelComplete,
    LevelFail
};
// Indexed directly by Move, so the rows must stay in the order of the enum: Objective is 5 and
// picks the sixth row, which shows ObjectiveScreen and leaves the level running.
constexpr ScreenMove kMoves[] = {
    {true, &Manager::IncreaseVolume, &GameGUI::mainMenuScreen, "Main Menu Screen"},
    {true, nullptr, &GameGUI::modeSelectScreen, "Mode Selection Screen"},
    {true, nullptr, &GameGUI::settings, "Settings Screen"},
    {true, nullptr, &GameGUI::DailyRewardScreen, "Daily Reward Screen"},
    {true, nullptr, &GameGUI::LoadingScreen, "Loading Screen"},
    {false, nullptr, &GameGUI::ObjectiveScreen, "Objective Screen"},
    {false, nullptr, &GameGUI::GarageHandlerScreen, "Garage Screen"},
    {true, nullptr, &GameGUI::LevelCompleteScreen, "Level complete Screen"},
    {true, nullptr, &GameGUI::LevelFailScreen, "Level Fail Screen"},
};

const GameGUI* gui() {
    return Manager::config() ? &Manager::config()->gameGUI : nullptr;
}

void move(Move which) {
    if (!gui()) return;
    const ScreenMove& m = kMoves[which];
    if (m.endsLevel) Manager::EndGame();
    Manager::HideScreen(Manager::currentScreen());
    if (m.extra) m.extra();
    const TemplateRef& screen = gui()->*m.screen;
    if (!screen) {
        if (auto* e = Manager::engineOrNull()) e->log().error(blueprintMissing(m.name));
        return;
    }
    Manager::ShowScreen(screen);
}

}  // namespace

void Manager::StartMainMenu() {
    move(MainMenu);
}
void Manager::StartModeSelectionScreen() {
    move(ModeSelection);
}
void Manager::StartSettings() {
    move(SettingsScreen);
}
void Manager::StartDailyReward() {
    move(DailyReward);
}
void Manager::StartLoadingGameScreen() {
    move(Loading);
}
void Manager::StartObjectScreen() {
    move(Objective);
}
void Manager::StartGarageScreen() {
    move(Garage);
}
void Manager::StartLevelCompleteScreen() {
    move(LevelComplete);
}
void Manager::StartLevelFailScreen() {
    move(LevelFail);
}

void Manager::StartLevelSelection(int modeNo) {
    auto* e = engineOrNull();
    if (!e || !gui()) return;
    e->prefs().setInt(keys::Mode, modeNo);
    const int mode = e->prefs().getInt(keys::Mode, modeNo);
    EndGame();
    HideScreen(currentScreen());
    const TemplateRef* screen = mode == 0   ? &gui()->levelSelectionScreen
                                : mode == 1 ? &gui()->chinocklevelSelectionScreen
                                            : nullptr;
    if (!screen) return;  // another mode shows nothing and logs nothing
    if (!*screen) {
        e->log().error(blueprintMissing("Level Selection Screen"));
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
