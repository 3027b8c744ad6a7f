/*
 * Enters the screen components in the type registry under string names and attaches the operations
 * that can be called on them by name. Each add returns a builder, and the op calls chained to it
 * belong to that one type, which is why GoToMainMenu can appear under several types. Components
 * that do their work from lifecycle methods such as start and update are added without operations.
 */
#include "game/screens/screen_types.h"

#include "engine/core/types.h"
#include "game/screens/congratulations_handler.h"
#include "game/screens/controls_panel.h"
#include "game/screens/daily_reward_handler.h"
#include "game/screens/garage_handler.h"
#include "game/screens/level_complete_handler.h"
#include "game/screens/level_fail_handler.h"
#include "game/screens/level_selection_handler.h"
#include "game/screens/loading_game_handler.h"
#include "game/screens/main_menu_handler.h"
#include "game/screens/mode_handler.h"
#include "game/screens/objectives_handler.h"
#include "game/screens/pause_handler.h"
#include "game/screens/popup_panel.h"
#include "game/screens/settings.h"
#include "game/screens/swipe.h"
#include "game/screens/tutorials.h"
#include "game/screens/tutorials_gp.h"
#include "game/screens/volume_slider.h"

namespace game {

namespace {

// The switches Settings and the pause screen share.
template <class T>
engine::TypeBuilder<T>& settingsOps(engine::TypeBuilder<T>&& b) {
    // This is a template because GoToMainMenu is declared separately in Settings and PauseHandler,
    // not in their shared base. The builder comes in as an rvalue and goes out as a reference, so
    // further op calls have to be chained in the same statement; a stored reference could outlive
    // the builder.
    return b.op("OnMusicChangeToggle", &T::OnMusicChangeToggle)
        .op("OnSoundChangeToggle", &T::OnSoundChangeToggle)
        .op("SetMobileController", &T::SetMobileController)
        .op("GoToMainMenu", &T::GoToMainMenu);
}

}  // namespace

// The compiler checks the member pointers but not the strings. After renaming a method, its string
// still holds the old name until it is changed too, and anything that looks the operation up by
// name depends on that string.
void registerScreenTypes(engine::TypeRegistry& t) {
    t.add<PopupPanel>("PopupPanel").op("ClosePanel", &PopupPanel::ClosePanel);

    t.add<MainMenuHandler>("MainMenuHandler")
        .op("GoToModeSelection", &MainMenuHandler::GoToModeSelection)
        .op("GoToSettings", &MainMenuHandler::GoToSettings)
        .op("GoToDailyReward", &MainMenuHandler::GoToDailyReward)
        .op("StartExit", &MainMenuHandler::StartExit)
        .op("StartRateUs", &MainMenuHandler::StartRateUs)
        .op("Quit", &MainMenuHandler::Quit)
        .op("OnRateUS", &MainMenuHandler::OnRateUS)
        .op("OnPrivacy", &MainMenuHandler::OnPrivacy);
    // Both ModeHandler methods are virtual, so a call through these pointers reaches an override
    // in a derived class. GoToLevelSelection also takes the mode number as an argument.
    t.add<ModeHandler>("ModeHandler")
        .op("GoToMainMenu", &ModeHandler::GoToMainMenu)
        .op("GoToLevelSelection", &ModeHandler::GoToLevelSelection);

    settingsOps(t.add<Settings>("Settings"));
    // settingsOps returns the same builder, which lets the pause screen add its own two operations
    // after the four shared ones.
    settingsOps(t.add<PauseHandler>("PauseHandler"))
        .op("ResumeGame", &PauseHandler::ResumeGame)
        .op("RestartGame", &PauseHandler::RestartGame);

    // The cast on SnapTo picks the version taking a string; the bare address of an overloaded
    // method would not tell op which one is meant.
    t.add<LevelSelectionHandler>("LevelSelectionHandler")
        .op("LevelControler", &LevelSelectionHandler::LevelControler)
        .op("ChinockModeController", &LevelSelectionHandler::ChinockModeController)
        .op("GoToModeSelection", &LevelSelectionHandler::GoToModeSelection)
        .op("SnapTo",
            static_cast<void (LevelSelectionHandler::*)(const std::string&)>(&LevelSelectionHandler::SnapTo));
    // These two serve the arrows beside the pages. Clicks on the pages themselves need no
    // operation, because swipe::start subscribes to their buttons directly.
    t.add<swipe>("swipe").op("PreviousPage", &swipe::PreviousPage).op("NextPage", &swipe::NextPage);
    t.add<Swipe_Menu>("Swipe_Menu");
    t.add<VolumeSlider>("VolumeSlider")
        .op("Quieter", &VolumeSlider::Quieter)
        .op("Louder", &VolumeSlider::Louder);
    t.add<ControlsPanel>("ControlsPanel")
        .op("Open", &ControlsPanel::Open)
        .op("Rebind", &ControlsPanel::Rebind)
        .op("ResetToDefaults", &ControlsPanel::ResetToDefaults);

    t.add<LoadingGameHandler>("LoadingGameHandler")
        .op("PromoGameA", &LoadingGameHandler::PromoGameA)
        .op("PromoGameB", &LoadingGameHandler::PromoGameB)
        .op("PromoGameC", &LoadingGameHandler::PromoGameC)
        .op("PromoGameD", &LoadingGameHandler::PromoGameD);
    // Typing the objective is not an operation, as start launches it; what remains to be called by
    // name is the step into the level.
    t.add<ObjectivesHandler>("ObjectivesHandler")
        .op("StartGameplayScreen", &ObjectivesHandler::StartGameplayScreen);
    // TypeWriter begins typing from its own start, so it needs no named operation.
    t.add<TypeWriter>("TypeWriter");

    // The operation strings repeat the methods' spelling exactly, including the unusual capitals
    // in onPOinterDown.
    t.add<GarageHandler>("GarageHandler")
        .op("NextCar", &GarageHandler::NextCar)
        .op("PrevCar", &GarageHandler::PrevCar)
        .op("SelectCar", &GarageHandler::SelectCar)
        .op("BuyCar", &GarageHandler::BuyCar)
        .op("GoToLevelSelection", &GarageHandler::GoToLevelSelection)
        .op("onPOinterDown", &GarageHandler::onPOinterDown)
        .op("onPointerUp", &GarageHandler::onPointerUp);

    t.add<DailyRewardHandler>("DailyRewardHandler")
        .op("GoToMainMenu", &DailyRewardHandler::GoToMainMenu)
        .op("DailyReward2X", &DailyRewardHandler::DailyReward2X);
    t.add<DailyReward_Animations>("DailyReward_Animations");

    t.add<LevelCompleteHandler>("LevelCompleteHandler")
        .op("GoToMainMenu", &LevelCompleteHandler::GoToMainMenu)
        .op("ReStartLevel", &LevelCompleteHandler::ReStartLevel)
        .op("GoToNextLevel", &LevelCompleteHandler::GoToNextLevel);
    t.add<LevelFailHandler>("LevelFailHandler")
        .op("GoToMainMenu", &LevelFailHandler::GoToMainMenu)
        .op("ReStartLevel", &LevelFailHandler::ReStartLevel)
        .op("SkipLevel", &LevelFailHandler::SkipLevel);
    t.add<CongratulationsHandler>("CongratulationsHandler");

    t.add<Tutorials>("Tutorials")
        .op("showtutorial", &Tutorials::showtutorial)
        .op("activehand", &Tutorials::activehand);
    t.add<Tutorials_GP>("Tutorials_GP").op("showtutorial", &Tutorials_GP::showtutorial);
}

}  // namespace game
