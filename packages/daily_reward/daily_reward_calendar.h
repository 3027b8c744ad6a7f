#pragma once
// A calendar of daily prizes: one prize a day, claimed by the player. Its state is three
// stored keys; the clock is the engine's local wall clock plus a test offset in hours.
//
// Due rule: no claim yet -> prize 1. Otherwise n = whole days since the last claim:
// 0 nothing, 1 the next prize (after the last one, prize 1 again), 2 or more prize 1.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/binding.h"
#include "engine/ui/sprite.h"
#include "packages/daily_reward/daily_reward_keys.h"

namespace engine {
class Text;
class Image;
class Button;
}  // namespace engine

namespace daily_reward {

struct Prize {
    std::string unit;  // "Coins"
    int reward = 0;    // the amount
    engine::Asset<engine::Sprite> sprite;
    void reflect(engine::FieldVisitor& v) {
        CP_FIELD(v, unit);
        CP_FIELD(v, reward);
        CP_FIELD(v, sprite);
    }
};

// One prize's place on the calendar.
struct PrizeSlot {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> locked;   // shown while the prize is not yet reached
    engine::Ref<engine::GameObject> claimed;  // shown once the prize was claimed in this streak
    engine::Ref<engine::GameObject> due;      // shown on the prize that can be claimed now
    void reflect(engine::FieldVisitor& v) {
        CP_FIELD(v, root);
        CP_FIELD(v, locked);
        CP_FIELD(v, claimed);
        CP_FIELD(v, due);
    }
};

class DailyRewardCalendar : public engine::Behaviour {
  public:
    std::vector<Prize> rewards;
    std::vector<PrizeSlot> slots;                 // one per prize, same order
    engine::Ref<engine::Button> btnClaim;         // interactable while a prize is due
    engine::Ref<engine::Text> textInfo;           // the countdown or "You can claim your reward!"
    engine::Ref<engine::Text> textCoins;          // the component's own coin label
    std::string coinsKey = "Coins";               // the stored balance the coin label shows (below 0: 0)
    engine::Ref<engine::GameObject> panelReward;  // shown after a claim
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::Image> imageReward;

    // Raised with the 1-based prize number on a claim, before the calendar's own keys are
    // written: the game pays the prize out here.
    engine::UiEvent<int> onClaimPrize;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // The claim control.
    void ClaimReward();
    // Hides the reward panel.
    void CloseRewardPanel();

    // 1-based prize that can be claimed now, or 0 when nothing is due.
    int dueReward() const;
    // Whole hours of the test offset.
    int debugHours() const;
    // Local time now, with the test offset, in the stored text form.
    std::string nowText() const;
    // Seconds until 24 hours after the last claim (never below 0); 0 without a claim.
    double secondsToNext() const;
    // The information line as it reads now.
    std::string infoText() const;
    // "You got {0} {1}!" or "You got {0}!".
    static std::string rewardText(const Prize& p);
    // "hh:mm:ss".
    static std::string formatLeft(double seconds);

    // Re-evaluate the due prize and refresh every view.
    void refresh();

  private:
    std::optional<double> hoursSinceLast() const;
    int due_ = 0;
};

}  // namespace daily_reward
