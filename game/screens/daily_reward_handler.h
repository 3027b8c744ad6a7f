#pragma once
#include "game/core/popup_screen.h"

namespace engine {
class Text;
}
namespace daily_reward {
class DailyRewardCalendar;
}

namespace game {

// The daily reward screen: the prize calendar (which pays its prizes into "Coins"), the
// balance as it was on opening, a rewarded video and the way back.
class DailyRewardHandler : public PopupScreen {
  public:
    engine::Ref<engine::Text> Coins;
    engine::Ref<engine::GameObject> dailyRewardPanel;
    engine::Ref<daily_reward::DailyRewardCalendar> dailyRewards;

    void reflect(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    virtual void GoToMainMenu();
    void DailyReward2X();
};

// Brings the reward panel in from where it stands to its marked place.
class DailyReward_Animations : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> rewardPanel;
    engine::Ref<engine::GameObject> rewardPanelPos;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
};

}  // namespace game
