#include "game/screens/screen_types.h"

#include "engine/core/types.h"
#include "game/gameplay/camrotate.h"
#include "game/gameplay/helicopter_camera.h"
#include "game/screens/congratulations_handler.h"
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

namespace game {

namespace {

template <class T>
void settingsOps(engine::TypeRegistry& t, const char* name) {
    t.op<T>(name, "OnMusicChangeToggle", &T::OnMusicChangeToggle);
    t.op<T>(name, "OnSoundChangeToggle", &T::OnSoundChangeToggle);
    t.op<T, int>(name, "SetMobileController", &T::SetMobileController);
    t.op<T>(name, "GoToMainMenu", &T::GoToMainMenu);
}

}  // namespace

void registerScreenTypes(engine::TypeRegistry& t) {
    t.add<PopupPanel>("PopupPanel");
    t.op<PopupPanel>("PopupPanel", "ClosePanel", &PopupPanel::ClosePanel);

    t.add<MainMenuHandler>("MainMenuHandler");
    for (auto [name, fn] : {std::pair{"GoToModeSelection", &MainMenuHandler::GoToModeSelection},
                            std::pair{"GoToSettings", &MainMenuHandler::GoToSettings},
                            std::pair{"GoToDailyReward", &MainMenuHandler::GoToDailyReward},
                            std::pair{"StartExit", &MainMenuHandler::StartExit},
                            std::pair{"StartRateUs", &MainMenuHandler::StartRateUs},
                            std::pair{"Quit", &MainMenuHandler::Quit},
                            std::pair{"OnRateUS", &MainMenuHandler::OnRateUS},
                            std::pair{"OnPrivacy", &MainMenuHandler::OnPrivacy}})
        t.op<MainMenuHandler>("MainMenuHandler", name, fn);

    t.add<ModeHandler>("ModeHandler");
    t.op<ModeHandler>("ModeHandler", "GoToMainMenu", &ModeHandler::GoToMainMenu);
    t.op<ModeHandler>("ModeHandler", "GoToLevelSelection", &ModeHandler::GoToLevelSelection);

    t.add<Settings>("Settings");
    settingsOps<Settings>(t, "Settings");
    t.add<PauseHandler>("PauseHandler");
    settingsOps<PauseHandler>(t, "PauseHandler");
    t.op<PauseHandler>("PauseHandler", "ResumeGame", &PauseHandler::ResumeGame);
    t.op<PauseHandler>("PauseHandler", "RestartGame", &PauseHandler::RestartGame);

    t.add<LevelSelectionHandler>("LevelSelectionHandler");
    t.op<LevelSelectionHandler>("LevelSelectionHandler", "LevelControler", &LevelSelectionHandler::LevelControler);
    t.op<LevelSelectionHandler>("LevelSelectionHandler", "ChinockModeController",
                                &LevelSelectionHandler::ChinockModeController);
    t.op<LevelSelectionHandler>("LevelSelectionHandler", "GoToModeSelection",
                                &LevelSelectionHandler::GoToModeSelection);
    t.op<LevelSelectionHandler, const std::string&>(
        "LevelSelectionHandler", "SnapTo",
        static_cast<void (LevelSelectionHandler::*)(const std::string&)>(&LevelSelectionHandler::SnapTo));
    t.add<swipe>("swipe");
    t.add<Swipe_Menu>("Swipe_Menu");

    t.add<LoadingGameHandler>("LoadingGameHandler");
    t.op<LoadingGameHandler>("LoadingGameHandler", "PromoGameA", &LoadingGameHandler::PromoGameA);
    t.op<LoadingGameHandler>("LoadingGameHandler", "PromoGameB", &LoadingGameHandler::PromoGameB);
    t.op<LoadingGameHandler>("LoadingGameHandler", "PromoGameC", &LoadingGameHandler::PromoGameC);
    t.op<LoadingGameHandler>("LoadingGameHandler", "PromoGameD", &LoadingGameHandler::PromoGameD);
    t.add<ObjectivesHandler>("ObjectivesHandler");
    t.op<ObjectivesHandler>("ObjectivesHandler", "StartGameplayScreen", &ObjectivesHandler::StartGameplayScreen);
    t.add<TypeWriter>("TypeWriter");

    t.add<GarageHandler>("GarageHandler");
    for (auto [name, fn] : {std::pair{"NextCar", &GarageHandler::NextCar}, std::pair{"PrevCar", &GarageHandler::PrevCar},
                            std::pair{"SelectCar", &GarageHandler::SelectCar}, std::pair{"BuyCar", &GarageHandler::BuyCar},
                            std::pair{"GoToLevelSelection", &GarageHandler::GoToLevelSelection},
                            std::pair{"onPOinterDown", &GarageHandler::onPOinterDown},
                            std::pair{"onPointerUp", &GarageHandler::onPointerUp}})
        t.op<GarageHandler>("GarageHandler", name, fn);
    t.add<camrotate>("camrotate");
    t.op<camrotate>("camrotate", "istouch", &camrotate::istouch);
    t.add<HelicopterCamera>("HelicopterCamera");

    t.add<DailyRewardHandler>("DailyRewardHandler");
    t.op<DailyRewardHandler>("DailyRewardHandler", "GoToMainMenu", &DailyRewardHandler::GoToMainMenu);
    t.op<DailyRewardHandler>("DailyRewardHandler", "DailyReward2X", &DailyRewardHandler::DailyReward2X);
    t.add<DailyReward_Animations>("DailyReward_Animations");

    t.add<LevelCompleteHandler>("LevelCompleteHandler");
    t.add<LevelFailHandler>("LevelFailHandler");
    t.add<CongratulationsHandler>("CongratulationsHandler");
}

}  // namespace game
