#pragma once
// The ad objects of the local network. Each carries its own "loaded" flag, set when its load
// completes, and its callbacks, which the network raises from its worker thread in play (or
// at the start of a frame on the virtual clock). Subscribe before loading; the game hands
// whatever must touch its state to the network's main-thread executor.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "packages/ads/ad_types.h"

namespace ads {

class AdNetwork;

class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    AdObject(AdNetwork& network, std::string unitId) : network_(network), unitId_(std::move(unitId)) {}
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& unitId() const { return unitId_; }
    bool IsLoaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    // Drops the ad: no callback of it is raised any more and what it shows goes away.
    virtual void Destroy() { destroyed_ = true; }

    // The network's side: a load that ended.
    virtual void loadSucceeded() = 0;
    virtual void loadFailed(const AdError& error) = 0;
    void setLoaded(bool on) { loaded_ = on; }

  protected:
    AdNetwork& network_;

  private:
    std::string unitId_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
};

class BannerView : public AdObject {
  public:
    enum class Position { Top, Bottom };
    // In density-independent units.
    struct Size {
        int width;
        int height;
    };
    static constexpr Size Banner{320, 50};  // the standard banner

    BannerView(AdNetwork& network, std::string unitId, Size size, Position position)
        : AdObject(network, std::move(unitId)), size_(size), position_(position) {}

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdOpening;  // the player tapped it
    std::function<void()> OnAdClosed;   // the player came back from the advertiser

    void LoadAd(const AdRequest& request);
    void Destroy() override;
    Size size() const { return size_; }
    Position position() const { return position_; }

    void loadSucceeded() override;
    void loadFailed(const AdError& error) override;
    // A tap on the strip (main thread).
    void tapped();

  private:
    Size size_;
    Position position_;
};

class InterstitialAd : public AdObject {
  public:
    using AdObject::AdObject;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void(const AdValue&)> OnAdPaid;

    void LoadAd(const AdRequest& request);
    // Full screen until the player closes it; a loaded ad is shown once.
    void Show();

    void loadSucceeded() override;
    void loadFailed(const AdError& error) override;
    void closedByPlayer();
};

class RewardedAd : public AdObject {
  public:
    using AdObject::AdObject;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void(const Reward&)> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

    void LoadAd(const AdRequest& request);
    // Plays the video; the reward comes when its countdown has run out.
    void Show();

    void loadSucceeded() override;
    void loadFailed(const AdError& error) override;
    void rewardEarned(const Reward& reward);
    void closedByPlayer();
};

}  // namespace ads
