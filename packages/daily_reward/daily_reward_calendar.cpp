#include "packages/daily_reward/daily_reward_calendar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"

namespace daily_reward {

void DailyRewardCalendar::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, rewards);
    CP_FIELD(v, slots);
    CP_FIELD(v, btnClaim);
    CP_FIELD(v, textInfo);
    CP_FIELD(v, textCoins);
    CP_FIELD(v, coinsKey);
    CP_FIELD(v, panelReward);
    CP_FIELD(v, textReward);
    CP_FIELD(v, imageReward);
}

int DailyRewardCalendar::debugHours() const {
    return engine().prefs().getInt(kDebugTimeKey, 0);
}

std::string DailyRewardCalendar::nowText() const {
    engine::Clock::LocalTime t = engine().clock().now();
    t.utcMicros += static_cast<std::int64_t>(debugHours()) * 3600LL * 1000000LL;
    return engine::Clock::format(t);
}

std::optional<double> DailyRewardCalendar::hoursSinceLast() const {
    const std::string last = engine().prefs().getString(kLastRewardTimeKey, "");
    if (last.empty()) return std::nullopt;
    const auto then = engine::Clock::parse(last);
    // A stored time that does not read as a time counts as no claim at all.
    if (!then) return std::nullopt;
    const std::int64_t now =
        engine().clock().now().utcMicros + static_cast<std::int64_t>(debugHours()) * 3600LL * 1000000LL;
    return static_cast<double>(now - then->utcMicros) / 3.6e9;
}

int DailyRewardCalendar::dueReward() const {
    const int count = static_cast<int>(rewards.size());
    if (count == 0) return 0;
    const auto h = hoursSinceLast();
    if (!h) return 1;
    const double days = std::floor(std::fabs(*h) / 24.0);
    if (days < 1) return 0;
    if (days >= 2) return 1;
    const int last = engine().prefs().getInt(kLastRewardKey, 0);
    // After the last prize (or from a stored number outside the list) the calendar starts over.
    return last >= 1 && last < count ? last + 1 : 1;
}

double DailyRewardCalendar::secondsToNext() const {
    const auto h = hoursSinceLast();
    if (!h) return 0;
    return std::max(0.0, (24.0 - *h) * 3600.0);
}

std::string DailyRewardCalendar::formatLeft(double seconds) {
    const auto s = static_cast<long long>(std::ceil(std::max(0.0, seconds)));
    return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

std::string DailyRewardCalendar::infoText() const {
    if (due_ > 0) return "You can claim your reward!";
    const double left = secondsToNext();
    if (left <= 0) return "You can claim your reward!";
    return fmt::format("Come back in {} for your next reward", formatLeft(left));
}

std::string DailyRewardCalendar::rewardText(const Prize& p) {
    if (p.reward >= 1) return fmt::format("You got {} {}!", p.reward, p.unit);
    return fmt::format("You got {}!", p.unit);
}

void DailyRewardCalendar::start() {
    if (engine::GameObject* panel = panelReward.get()) panel->setActive(false);
    refresh();
}

void DailyRewardCalendar::update() {
    // The countdown runs on the wall clock; a day may pass while the calendar is open.
    const int due = dueReward();
    if (due != due_) refresh();
    if (engine::Text* t = textInfo.get()) t->text = infoText();
}

void DailyRewardCalendar::refresh() {
    due_ = dueReward();
    const int last = engine().prefs().getInt(kLastRewardKey, 0);
    // Prizes up to the last claim count as claimed while the streak holds.
    const int claimedUpTo = due_ == 1 ? 0 : last;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        const bool claimed = day <= claimedUpTo;
        const bool isDue = day == due_;
        if (auto* o = slots[i].claimed.get()) o->setActive(claimed);
        if (auto* o = slots[i].due.get()) o->setActive(isDue);
        if (auto* o = slots[i].locked.get()) o->setActive(!claimed && !isDue);
    }
    if (engine::Button* b = btnClaim.get()) b->interactable = due_ > 0;
    if (engine::Text* t = textInfo.get()) t->text = infoText();
    if (engine::Text* t = textCoins.get())
        t->text = std::to_string(std::max(0, engine().prefs().getInt(coinsKey, 0)));
}

void DailyRewardCalendar::ClaimReward() {
    const int d = dueReward();
    if (d == 0) {
        engine().log().error("Error! The player is trying to claim the same reward twice.");
        return;
    }
    const Prize& p = rewards[static_cast<std::size_t>(d - 1)];
    // The payout and the claim record reach the file in one save: a stop between the two
    // would pay the prize again at the next start. In memory the order stays as it was.
    engine::PrefStore::Batch oneSave(engine().prefs());
    // The payout, shown and paid (the game pays through onClaimPrize).
    if (engine::GameObject* panel = panelReward.get()) panel->setActive(true);
    if (engine::Image* img = imageReward.get()) img->sprite = p.sprite;
    if (engine::Text* t = textReward.get()) t->text = rewardText(p);
    onClaimPrize.raise(d);
    if (engine::Text* t = textCoins.get())
        t->text = std::to_string(std::max(0, engine().prefs().getInt(coinsKey, 0)));
    engine().prefs().save();
    for (std::size_t i = 0; i < slots.size() && static_cast<int>(i) < d; ++i)
        if (auto* o = slots[i].locked.get()) o->setActive(false);
    // Then the calendar's own keys: how many days are claimed, and when.
    const std::string now = nowText();
    engine().prefs().setInt(kLastRewardKey, d);
    engine().prefs().setString(kLastRewardTimeKey, now);
    engine().prefs().setInt(kDebugTimeKey, debugHours());
    refresh();
}

void DailyRewardCalendar::CloseRewardPanel() {
    if (engine::GameObject* panel = panelReward.get()) panel->setActive(false);
}

}  // namespace daily_reward
