#pragma once
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/routine.h"
#include "game/core/global_info.h"
#include "game/core/popup_screen.h"
#include "game/screens/screen_common.h"
#include "packages/slide_in/slide_in.h"

namespace engine {
class Text;
}

namespace game {

// The main menu: coins, the displayed vehicle standing in the garage scene, a shutter that
// opens, and play, settings, daily reward, rate us, privacy and quit.
class MainMenuHandler : public PopupScreen {
  public:
    engine::Ref<engine::GameObject> ExitPopup;
    engine::Ref<engine::GameObject> RateUsPopup;
    engine::Ref<engine::Text> Coins;
    Pose point;
    engine::Ref<engine::GameObject> Player;
    std::vector<TemplateRef> Vehicles;
    int ID = 0;
    engine::Ref<engine::GameObject> Shutter;
    engine::Ref<slide_in::SlideIn> AnimateScript;
    engine::Ref<engine::Animator> Shutter_Animation;
    engine::Ref<engine::GameObject> dailyrewardCanvas;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    virtual void GoToModeSelection();
    virtual void GoToSettings();
    virtual void GoToDailyReward();
    void StartExit();
    void StartRateUs();
    void Quit();
    void OnRateUS();
    void OnPrivacy();

  private:
    engine::Routine ShutterRoutine();
    engine::Routine OpenRoutine();
    void removeDisplay();
};

}  // namespace game
