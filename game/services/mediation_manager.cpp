/*
 * Runs three kinds of ads on one ad network: an interstitial requested on a timer until one is
 * ready, a banner that retries after growing pauses, and a rewarded ad that is requested again
 * after each close. start() sets up the network and requests the banner and the rewarded ad;
 * update() drives the interstitial through LoadAds(), and ShowInterstitial() uses it up and
 * restarts the cycle. IsLoaded, requested, totalsec and Timer are the state of that cycle. Ad
 * callbacks are wrapped by onMainThread(), so their handlers change this state on the main thread,
 * without locks.
 */
#include "game/services/mediation_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/core/reflect.h"
#include "game/core/manager.h"
#include "game/services/analytics.h"
#include "packages/ads/ad_network.h"

namespace game {

namespace {
const char* boolText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

void Mediation_Manager::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, IsLoaded);
    CP_FIELD(v, _isAdmobInitialized);
    CP_FIELD(v, totalsec);
    CP_FIELD(v, Timer);
    CP_FIELD(v, requested);
    CP_FIELD(v, Loading);
    CP_FIELD(v, MainCanvas);
    CP_FIELD(v, interstitialID_All);
    CP_FIELD(v, AdmobBanner_Key);
    CP_FIELD(v, AdmobRewarded_Key);
}

ads::AdNetwork& Mediation_Manager::network() {
    return engine().service<ads::AdNetwork>();
}

// Wraps a handler for an ad callback, which may arrive on another thread. The returned lambda only
// posts; the arguments are copied into the posted work because they may be gone by the time it
// runs. The manager is looked up through a Ref at that moment, so work still queued when it is
// destroyed does nothing. The executor is fetched here, so the callback itself needs no service
// lookup.
template <class... Args, class F>
auto Mediation_Manager::onMainThread(F work) {
    ads::MainThreadExecutor* executor = &network().executor();
    engine::Ref<Mediation_Manager> self(this);
    return [executor, self, work](Args... args) {
        executor->post([self, work, args...] {
            if (Mediation_Manager* m = self.get()) work(*m, args...);
        });
    };
}

void Mediation_Manager::start() {
    engine().keepAcrossLoads(gameObject());
    Ads() = engine::Ref<Mediation_Manager>(this);
    // Manager built the UI root when its scene was made, before this first frame.
    MainCanvas = engine::Ref<engine::GameObject>(Manager::uiRoot());
    network().Initialize(
        onMainThread<ads::InitializationStatus>([](Mediation_Manager& m, const ads::InitializationStatus&) {
            m.engine().log().info("Admob Initialize Successfully");
            m._isAdmobInitialized = true;
        }));
    // Neither request waits for the initialization callback, unlike the interstitial, which
    // LoadInterstitial_All() holds back until _isAdmobInitialized is set.
    RequestBanner();
    RequestRewarded();
}

// ---- interstitial load cycle, in game time

void Mediation_Manager::update() {
    // An ad that is ready stops the clock until it is shown.
    if (IsLoaded || Timer > 1) return;
    totalsec += static_cast<float>(engine().time().deltaTime);
    // Whole seconds since the cycle began. With frames of 0.25 s, the fourth makes Timer 1 and
    // asks for an ad, the fifth to seventh return early because requested is set, and the eighth
    // makes it 2 and starts the cycle over.
    Timer = static_cast<int>(totalsec);
    engine::Log& log = engine().log();
    if (Timer == 1) {
        if (requested) return;
        LoadAds();
        requested = true;
        log.info("Admob _interstitialAll: Timer 10");
    }
    if (Timer == 2) {
        totalsec = 0;
        Timer = 0;
        requested = false;
        log.info(std::string("Is Loaded: ") + boolText(IsLoaded));
        log.info("Admob _interstitialAll: Timer 25");
    }
}

void Mediation_Manager::LoadAds() {
    engine().log().info("Request_To_Load_Interstitial_Ad");
    Analytics::named(engine(), "Request_To_Load_Interstitial_Ad", "complete", 1);
    Analytics::ad(engine(), AdAction::Show, AdType::Interstitial, "admob", "Interstitial_Request");
    CreateInterstitial_All();
}

void Mediation_Manager::CreateInterstitial_All() {
    engine().log().info("Admob RequestInterstitial");
    // The object it replaces is released: its late callbacks are dropped with it.
    _interstitialAll = std::make_shared<ads::InterstitialAd>(network(), interstitialID_All);
    // The handlers go on before the load starts, so no result can arrive unheard.
    RegisterLowInterstitialEvents();
    LoadInterstitial_All();
}

void Mediation_Manager::LoadInterstitial_All() {
    // Until the network is up nothing is loaded; the object stays unused and the next cycle of
    // update() tries again.
    if (!_isAdmobInitialized) return;
    if (!_interstitialAll) {
        // Creating the object calls back into this function, which then finds it set, so the
        // recursion ends there.
        CreateInterstitial_All();
        return;
    }
    if (_interstitialAll->IsLoaded()) return;
    engine().log().info("Admob LoadInterstitial_All");
    _interstitialAll->LoadAd(ads::AdRequest{});
}

void Mediation_Manager::RegisterLowInterstitialEvents() {
    ads::InterstitialAd& ad = *_interstitialAll;
    ad.OnAdLoaded = onMainThread<>([](Mediation_Manager& m) {
        engine::Engine& e = m.engine();
        // Sent before the reset below, which would make the reported Timer 0.
        Analytics::design(e, "Interstitial_Ad_Loaded", static_cast<float>(m.Timer));
        m.requested = false;
        m.IsLoaded = true;
        m.totalsec = 0;
        m.Timer = 0;
        e.log().info("Admob _interstitialAll AdLoaded event received:");
        Analytics::named(e, "Interstitial_Ad_Loaded", "complete", 1);
    });
    ad.OnAdFailedToLoad = onMainThread<ads::AdError>([](Mediation_Manager& m, const ads::AdError&) {
        // A failure changes no state: the clock in update() keeps running, and the next cycle
        // makes a new attempt.
        m.engine().log().info("Admob _interstitialAll Ad Failed event received:");
        Analytics::named(m.engine(), "Interstitial_Ad_Failed_to_Load", "complete", 1);
    });
    ad.OnAdOpening = onMainThread<>([](Mediation_Manager& m) {
        m.engine().log().info("Admob _interstitialAll Ad Opening event received:");
    });
    ad.OnAdClosed = onMainThread<>([](Mediation_Manager& m) {
        m.engine().log().info("Admob _interstitialAll Ad Closed event received:");
        Analytics::ad(m.engine(), AdAction::Show, AdType::Interstitial, "admob", "Interstitial_Close");
    });
    ad.OnAdPaid = onMainThread<ads::AdValue>([](Mediation_Manager& m, const ads::AdValue& value) {
        // The network's own currency is not passed on: the report is always in dollars.
        Analytics::named(m.engine(), "ad_impression",
                         {{"ad_platform", std::string("admob")},
                          {"ad_source", std::string("admob")},
                          {"ad_unit_name", std::string("interstitial_Low")},
                          {"ad_format", std::string("interstitial")},
                          {"value", static_cast<double>(value.value)},
                          {"currency", std::string("USD")}});
    });
}

// ---- offering an interstitial

void Mediation_Manager::spawnCanvas() {
    ++spawnCanvasCalls;
    engine::Engine& e = engine();
    if (const engine::Template* overlay = Loading.get()) {
        engine::GameObject* canvas = MainCanvas.get();
        engine::GameObject& copy = e.instantiate(*overlay);
        copy.transform().setLocalPosition(canvas ? canvas->transform().localPosition() : engine::Vec3(0.f));
        copy.transform().setLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    }
    // Started even without an overlay or a ready ad; ShowInterstitial() decides after the wait.
    startRoutine(showadwithdelay());
}

engine::Routine Mediation_Manager::showadwithdelay() {
    // Real time, so a paused game does not hold the ad back.
    co_await engine::waitRealSeconds(1);
    ShowInterstitial();
}

void Mediation_Manager::ShowInterstitial() {
    if (!_isAdmobInitialized || !IsLoaded) return;
    if (!_interstitialAll || !_interstitialAll->IsLoaded()) return;
    engine::Engine& e = engine();
    e.log().info("Admob Show Interstitial Simple");
    Analytics::ad(e, AdAction::Show, AdType::Interstitial, "admob", "Interstitial_Simple");
    Analytics::named(e, "Request_To_Show_Interstitial_Ad", "complete", 1);
    // Cleared before Show() so that update() starts counting towards the next ad; a leftover
    // IsLoaded would keep it stopped.
    requested = false;
    IsLoaded = false;
    totalsec = 0;
    Timer = 0;
    _interstitialAll->Show();
}

// ---- banner

void Mediation_Manager::RequestBanner() {
    // Retries come through here too, so the old banner is destroyed before it is replaced.
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_shared<ads::BannerView>(network(), AdmobBanner_Key, ads::BannerView::Banner,
                                                   ads::BannerView::Position::Top);
    bannerView->OnBannerAdLoadFailed = onMainThread<ads::AdError>(
        [](Mediation_Manager& m, const ads::AdError& error) { m.HandleOnAdFailedToLoad(error); });
    bannerView->OnAdOpening = onMainThread<>([](Mediation_Manager& m) { m.HandleOnAdOpened(); });
    bannerView->OnAdClosed = onMainThread<>([](Mediation_Manager& m) { m.HandleOnAdClosed(); });
    // Ours: a banner that arrives ends the back-off.
    bannerView->OnBannerAdLoaded = onMainThread<>([](Mediation_Manager& m) { m.bannerFailures_ = 0; });
    bannerView->LoadAd(ads::AdRequest{});
    Analytics::ad(engine(), AdAction::Request, AdType::Banner, "Admob", "SmallBannerRequest");
}

double Mediation_Manager::bannerRetryDelay(int failures) {
    if (failures <= 0) return 0;
    // The delay doubles with each failure: 1 gives kBannerRetryFirst, 2 twice that, 3 four times,
    // up to kBannerRetryLongest. The exponent stops at 16, which keeps the factor at 65536 or less
    // however long the failures go on.
    return std::min(kBannerRetryLongest, kBannerRetryFirst * std::ldexp(1.0, std::min(failures - 1, 16)));
}

void Mediation_Manager::HandleOnAdFailedToLoad(const ads::AdError& error) {
    engine().log().info("HandleFailedToReceiveAd event received with message: " + error.toString());
    ++bannerFailures_;
    // Zero means no retry is waiting. A pending one is stopped first, so at most one timer runs
    // and it uses the latest failure count.
    if (bannerRetry_) stopRoutine(bannerRetry_);
    bannerRetry_ = startRoutine(retryBanner(bannerRetryDelay(bannerFailures_)));
}

engine::Routine Mediation_Manager::retryBanner(double seconds) {
    co_await engine::waitRealSeconds(seconds);
    // Cleared before the request, so a new failure does not try to stop a routine that has already
    // done its waiting.
    bannerRetry_ = 0;
    RequestBanner();
}

void Mediation_Manager::HandleOnAdOpened() {
    engine().log().info("HandleAdOpened event received");
    Analytics::ad(engine(), AdAction::Clicked, AdType::Banner, "Admob", "BannerClicked");
}

void Mediation_Manager::HandleOnAdClosed() {
    engine().log().info("HandleAdClosed event received");
}

// ---- rewarded

void Mediation_Manager::RequestRewarded() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = std::make_shared<ads::RewardedAd>(network(), AdmobRewarded_Key);
    rewardedAd->OnAdLoaded = onMainThread<>([](Mediation_Manager& m) { m.HandleRewardedAdLoaded(); });
    rewardedAd->OnAdOpening = onMainThread<>([](Mediation_Manager& m) { m.HandleRewardedAdOpening(); });
    rewardedAd->OnAdFailedToShow = onMainThread<ads::AdError>(
        [](Mediation_Manager& m, const ads::AdError&) { m.HandleRewardedAdFailedToShow(); });
    rewardedAd->OnUserEarnedReward = onMainThread<ads::Reward>(
        [](Mediation_Manager& m, const ads::Reward& reward) { m.HandleUserEarnedReward(reward); });
    rewardedAd->OnAdClosed = onMainThread<>([](Mediation_Manager& m) { m.HandleRewardedAdClosed(); });
    rewardedAd->LoadAd(ads::AdRequest{});
}

void Mediation_Manager::ShowRewardedVideo() {
    engine().log().info("Reward function call...");
    // A call with no ad ready shows nothing; it only requests one for a later call.
    if (rewardedAd && rewardedAd->IsLoaded())
        rewardedAd->Show();
    else
        RequestRewarded();
}

void Mediation_Manager::HandleRewardedAdLoaded() {
    engine().log().info("HandleRewardedAdLoaded event received");
}

void Mediation_Manager::HandleRewardedAdOpening() {
    engine().log().info("HandleRewardedAdOpening event received");
}

void Mediation_Manager::HandleRewardedAdFailedToShow() {}

void Mediation_Manager::HandleUserEarnedReward(const ads::Reward& reward) {
    engine().log().info(
        fmt::format("HandleRewardedAdRewarded event received for {} {}", reward.amount, reward.type));
    // AllRewardedAds_Success() runs half a second of game time later rather than inside this
    // handler.
    startRoutine(rewardSuccess());
    engine().log().info("Reward Earn");
}

engine::Routine Mediation_Manager::rewardSuccess() {
    co_await engine::waitSeconds(0.5);
    AllRewardedAds_Success();
}

void Mediation_Manager::HandleRewardedAdClosed() {
    engine().log().info("Reward Closed");
    // A shown ad is used up, so the next one is requested as soon as this one closes.
    RequestRewarded();
}

}  // namespace game
