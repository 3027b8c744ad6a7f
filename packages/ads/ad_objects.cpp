/*
 * Turns calls on banners, interstitials and rewarded videos into loads and queued callbacks of the
 * network. LoadAd, Show and the player's taps never call a handler directly; the event goes
 * through the network's queue and runs after its delay. Show uses up a loaded full-screen ad,
 * which then needs another load, while a banner stays loaded until it is destroyed.
 */
#include "packages/ads/ad_objects.h"

#include <fmt/format.h>

#include "packages/ads/ad_network.h"

namespace ads {

namespace {

template <class F, class... Args>
void call(const F& f, Args&&... args) {
    // A handler nobody set is an empty std::function, and calling that would throw.
    if (f) f(std::forward<Args>(args)...);
}

}  // namespace

std::optional<AdMode> parseAdMode(std::string_view text) {
    if (text == "fill") return AdMode::Fill;
    if (text == "nofill") return AdMode::NoFill;
    if (text == "offline") return AdMode::Offline;
    return std::nullopt;
}

const char* toString(AdMode mode) {
    switch (mode) {
        case AdMode::Fill:
            return "fill";
        case AdMode::NoFill:
            return "nofill";
        case AdMode::Offline:
            return "offline";
    }
    return "fill";
}

std::string AdError::toString() const {
    return fmt::format("Code: {}, Message: {}", code, message);
}

// ---- banner

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed()) return;
    // The ad must already be owned by a std::shared_ptr; without one, shared_from_this throws.
    auto self = std::static_pointer_cast<BannerView>(shared_from_this());
    network_.trackBanner(self);
    network_.startLoad(self);
}

void BannerView::Destroy() {
    // The strip is not touched here: the network's next banner sync, on the main thread, finds the
    // view destroyed and removes it.
    AdObject::Destroy();
    setLoaded(false);
}

void BannerView::loadSucceeded() {
    call(OnBannerAdLoaded);
}
void BannerView::loadFailed(const AdError& error) {
    call(OnBannerAdLoadFailed, error);
}

void BannerView::tapped() {
    auto self = shared_from_this();
    network_.raise(self, 0, [](AdObject& a) { call(static_cast<BannerView&>(a).OnAdOpening); });
    // The advertiser's page would open here; the player is back a moment later.
    network_.raise(self, 0.5, [](AdObject& a) { call(static_cast<BannerView&>(a).OnAdClosed); });
}

// ---- interstitial

void InterstitialAd::LoadAd(const AdRequest&) {
    if (!destroyed()) network_.startLoad(shared_from_this());
}

void InterstitialAd::Show() {
    if (destroyed() || !IsLoaded()) return;
    setLoaded(false);  // an ad is shown once
    auto self = shared_from_this();
    network_.showFullScreen(self, false);
    // Both events have no delay and run in the order posted, so the opening is reported before the
    // payment.
    network_.raise(self, 0, [](AdObject& a) { call(static_cast<InterstitialAd&>(a).OnAdOpening); });
    // The impression is paid as it shows, in the network's own currency.
    network_.raise(self, 0, [](AdObject& a) {
        // 1250 millionths, so 0.00125 EUR.
        call(static_cast<InterstitialAd&>(a).OnAdPaid, AdValue{1250, "EUR"});
    });
}

void InterstitialAd::loadSucceeded() {
    call(OnAdLoaded);
}
void InterstitialAd::loadFailed(const AdError& error) {
    call(OnAdFailedToLoad, error);
}

// The callback holds the ad until it is raised: the screen that held it is gone by then.
void InterstitialAd::closedByPlayer() {
    auto self = shared_from_this();
    // Holding the ad does not overrule Destroy: raise still skips the callback of a destroyed ad.
    network_.raise(self, 0, [self](AdObject&) { call(static_cast<InterstitialAd&>(*self).OnAdClosed); });
}

// ---- rewarded

void RewardedAd::LoadAd(const AdRequest&) {
    if (!destroyed()) network_.startLoad(shared_from_this());
}

void RewardedAd::Show() {
    if (destroyed()) return;
    auto self = shared_from_this();
    if (!IsLoaded()) {
        // Unlike an interstitial, which returns silently, a video that is not loaded reports the
        // failed show to its handler.
        network_.raise(self, 0, [](AdObject& a) {
            call(static_cast<RewardedAd&>(a).OnAdFailedToShow, AdError{4, "The ad is not ready."});
        });
        return;
    }
    setLoaded(false);
    network_.showFullScreen(self, true);
    network_.raise(self, 0, [](AdObject& a) { call(static_cast<RewardedAd&>(a).OnAdOpening); });
}

void RewardedAd::loadSucceeded() {
    call(OnAdLoaded);
}
void RewardedAd::loadFailed(const AdError& error) {
    call(OnAdFailedToLoad, error);
}

void RewardedAd::rewardEarned(const Reward& reward) {
    // Queued before the player can close the screen, so the reward handler runs ahead of
    // OnAdClosed.
    network_.raise(shared_from_this(), 0,
                   [reward](AdObject& a) { call(static_cast<RewardedAd&>(a).OnUserEarnedReward, reward); });
}

void RewardedAd::closedByPlayer() {
    auto self = shared_from_this();
    network_.raise(self, 0, [self](AdObject&) { call(static_cast<RewardedAd&>(*self).OnAdClosed); });
}

}  // namespace ads
