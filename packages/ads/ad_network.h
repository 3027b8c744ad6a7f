#pragma once
// The local ad network: an engine service that behaves like a real ad SDK, so the game's ad
// code meets real conditions: start-up that completes later with the adapters' states, loads
// that take a while and may fail, callbacks from another thread, ads the player sees and
// closes. Nothing leaves the machine.
//
// Callbacks: in play (threaded) a worker thread raises them after real delays, as a real SDK
// does. On the virtual clock (scripts, tests) they are queued and raised at the start of a
// frame once the engine's real-time clock has reached them, in order of due time and then of
// posting, so a run reproduces exactly.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "packages/ads/ad_objects.h"
#include "packages/ads/ad_types.h"
#include "packages/ads/main_thread_executor.h"

namespace engine {
class GameObject;
}

namespace ads {

class AdNetwork : public engine::Service {
  public:
    // Surfaces of the ads: above the game's screens and overlays, below the consent dialog.
    static constexpr int kBannerSortOrder = 25000;
    static constexpr int kFullScreenSortOrder = 26000;

    // Seconds of real time (virtual time on the virtual clock).
    struct Latency {
        double initialize = 0.5;
        double load = 0.6;         // until an ad is there
        double failure = 0.3;      // until a load fails (no fill, or no network)
        double rewardedVideo = 5;  // the video's countdown before the reward
    };

    explicit AdNetwork(engine::Engine& e);
    ~AdNetwork() override;

    void setMode(AdMode mode) { mode_ = mode; }
    AdMode mode() const { return mode_; }
    // Play: a worker thread on the steady clock. Off (the default): the virtual clock.
    void setThreaded(bool on);
    bool threaded() const { return threaded_; }
    Latency latency;

    // Starts the SDK; `done` is raised once per call, like any other callback.
    void Initialize(std::function<void(const InitializationStatus&)> done);
    MainThreadExecutor& executor() { return executor_; }

    // Start of a frame: raise the callbacks that are due (virtual clock), run the executor,
    // put up or take down banner strips.
    void onInput() override;

    // ---- the ad objects' side
    void startLoad(const std::shared_ptr<AdObject>& ad);
    // Runs `callback` after `delay` seconds unless the ad was destroyed or released by then.
    void raise(const std::shared_ptr<AdObject>& ad, double delay, std::function<void(AdObject&)> callback);
    void trackBanner(const std::shared_ptr<BannerView>& banner);
    void showFullScreen(const std::shared_ptr<AdObject>& ad, bool rewarded);

    // ---- what tests and scripts look at
    // The interstitial or rewarded video on screen, or none.
    engine::GameObject* fullScreen() const { return fullScreen_.get(); }
    int loadsStarted() const { return loadsStarted_; }
    std::size_t pendingCallbacks() const;
    // Seconds on the clock the callbacks are timed by.
    double now() const;

  private:
    struct Job {
        double due;
        std::uint64_t seq;
        std::function<void()> run;
    };
    struct BannerSlot {
        std::weak_ptr<BannerView> view;
        engine::Ref<engine::GameObject> strip;
    };
    void post(double delay, std::function<void()> run);
    bool popDue(double now, Job& out);
    void workerLoop(std::stop_token stop);
    void syncBanners();
    void reserveBannerSpace();

    AdMode mode_ = AdMode::Fill;
    bool threaded_ = false;
    MainThreadExecutor executor_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::vector<Job> jobs_;  // a heap, earliest first
    std::uint64_t nextSeq_ = 0;
    std::vector<BannerSlot> banners_;  // under mutex_
    engine::Ref<engine::GameObject> fullScreen_;
    std::atomic<int> loadsStarted_{0};
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::jthread worker_;  // last: stopped and joined before the rest goes
};

}  // namespace ads
