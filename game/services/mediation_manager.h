#pragma once
// The one behaviour that drives the ad network: a banner at the top from start-up on, one
// interstitial kept loaded on a two-second cycle of game time and shown behind a loading
// overlay at the offering moments, and a rewarded video on request. Lives on an object that
// survives scene loads; found through `Ads`.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/global_info.h"
#include "game/core/session.h"

namespace ads {
class AdNetwork;
class BannerView;
class InterstitialAd;
class RewardedAd;
struct AdError;
struct AdValue;
struct Reward;
}  // namespace ads

namespace game {

class Mediation_Manager : public engine::Behaviour {
  public:
    static engine::Ref<Mediation_Manager>& Ads() { return Session::current().ads; }

    // A banner that keeps failing is asked for again after 1 s, then 2 s, 4 s ... at most 60 s
    // of real time, so an offline device does not spin; a banner that loads starts over.
    static constexpr double kBannerRetryFirst = 1;
    static constexpr double kBannerRetryLongest = 60;

    bool IsLoaded = false;
    bool _isAdmobInitialized = false;
    float totalsec = 0;
    int Timer = 0;
    bool requested = false;
    std::shared_ptr<ads::InterstitialAd> _interstitialAll;
    TemplateRef Loading;
    engine::Ref<engine::GameObject> MainCanvas;
    std::string interstitialID_All;
    std::string AdmobBanner_Key;
    std::string AdmobRewarded_Key;
    std::shared_ptr<ads::RewardedAd> rewardedAd;
    std::shared_ptr<ads::BannerView> bannerView;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // An interstitial behind the loading overlay, one second of real time later.
    void spawnCanvas();
    void ShowInterstitial();
    void ShowRewardedVideo();
    void LoadAds();
    bool IsAdAvailable() const { return IsLoaded; }
    void RequestBanner();
    void RequestRewarded();
    void CreateInterstitial_All();
    void RegisterLowInterstitialEvents();
    void LoadInterstitial_All();

    // Banner handlers.
    void HandleOnAdFailedToLoad(const ads::AdError& error);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    // Rewarded handlers.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow();
    void HandleUserEarnedReward(const ads::Reward& reward);
    void HandleRewardedAdClosed();
    // Half a second after a reward: nothing is credited for a video (the daily reward's button
    // promises nothing).
    void AllRewardedAds_Success() {}

    // The wait before the banner's next retry, after `failures` failures in a row (0: none).
    static double bannerRetryDelay(int failures);
    int bannerFailures() const { return bannerFailures_; }
    int spawnCanvasCalls = 0;

  private:
    ads::AdNetwork& network();
    engine::Routine showadwithdelay();
    engine::Routine retryBanner(double seconds);
    engine::Routine rewardSuccess();
    // A handler of the SDK: whatever thread raises it, the work runs on the main thread
    // (the engine log and the game state are the main thread's).
    template <class... Args, class F>
    auto onMainThread(F work);

    int bannerFailures_ = 0;
    engine::RoutineId bannerRetry_ = 0;
};

}  // namespace game
