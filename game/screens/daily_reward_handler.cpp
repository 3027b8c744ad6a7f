#include "game/screens/daily_reward_handler.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/graphics.h"
#include "game/core/coin_balance.h"
#include "game/core/manager.h"
#include "game/core/progress_keys.h"
#include "game/screens/screen_common.h"
#include "game/services/mediation_manager.h"
#include "packages/daily_reward/daily_reward_calendar.h"
#include "packages/tween/tween.h"

namespace game {

void DailyRewardHandler::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, Coins);
    CP_FIELD(v, dailyRewardPanel);
    CP_FIELD(v, dailyRewards);
}

// The payout is the game's: a claimed prize goes into the coin balance.
void DailyRewardHandler::awake() {
    daily_reward::DailyRewardCalendar* cal = dailyRewards.get();
    if (!cal) return;
    cal->onClaimPrize.add(*this, [this](int day) {
        daily_reward::DailyRewardCalendar* c = dailyRewards.get();
        if (!c || day < 1 || static_cast<std::size_t>(day) > c->rewards.size()) return;
        engine::PrefStore& prefs = engine().prefs();
        const int amount = c->rewards[static_cast<std::size_t>(day - 1)].reward;
        // A prize never takes coins away.
        changeCoins(prefs, std::max(amount, 0));
        // The balance at the top follows at once: two coin counts on one screen must agree.
        setText(Coins, std::to_string(coinBalance(prefs)));
    });
}

void DailyRewardHandler::start() {
    setText(Coins, std::to_string(coinBalance(engine().prefs())));
}

void DailyRewardHandler::GoToMainMenu() {
    if (engine::GameObject* p = dailyRewardPanel.get()) p->setActive(false);
    Manager::UnLoadSceneAdditive();
    Manager::StartMainMenu();
    playClick();
}

void DailyRewardHandler::DailyReward2X() {
    // Nothing is credited for the video, so the button's label promises no double prize.
    if (Mediation_Manager* ads = Mediation_Manager::Ads().get()) ads->ShowRewardedVideo();
    playClick();
}

void DailyReward_Animations::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, rewardPanel);
    CP_FIELD(v, rewardPanelPos);
}

void DailyReward_Animations::start() {
    engine::GameObject* panel = rewardPanel.get();
    engine::GameObject* mark = rewardPanelPos.get();
    // Both references are needed; with either missing, the panel stays where it stands.
    if (!panel || !mark) return;
    engine().service<tween::Tweens>().move(*panel, mark->transform().position(), 0.4f,
                                           {tween::Ease::InOutBounce, false});
}

}  // namespace game
