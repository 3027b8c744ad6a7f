// The local ad network as the game meets it: start-up and loads that take a while and end by
// mode, callbacks at frame starts on the virtual clock (from a worker thread in play), ads
// that show once, a video whose reward comes on real time, banners that show while loaded.
#include "packages/ads/ad_network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/wiring.h"
#include "engine/core/engine.h"
#include "engine/ui/controls.h"
#include "packages/ads/ad_views.h"

namespace {

using ads::AdMode;

// Drives the ad network through an engine stepped by hand at 1/60 s, so latencies and countdowns
// fall on known frames. The tests share one path: make an ad on the network, hook its callbacks to
// local variables, call LoadAd, step past the latency, then show, tap, close or drop the ad and
// check what was raised. Callbacks arrive on a later step, so a few frames are run before their
// effects are checked. The last test switches to worker-thread delivery, where real time has to
// pass instead of frames.
class AdNetworkTest : public ::testing::Test {
  protected:
    AdNetworkTest() { app::registerEverything(eng); }
    ads::AdNetwork& net() { return eng.service<ads::AdNetwork>(); }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
    // whole number does not lose one: 4.5 gives 270 steps.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) eng.step(1.0 / 60);
    }
    engine::Engine eng;
};

TEST_F(AdNetworkTest, StartUpAndLoadsEndByMode) {
    struct Case {
        AdMode mode;
        ads::AdapterState adapters;
        bool loads;
        const char* failure;
        // Seconds from LoadAd to its outcome. The test brackets this moment from both sides, so it
        // has to follow the network's default latencies.
        double endsAfter;
    };
    const Case cases[] = {
        {AdMode::Fill, ads::AdapterState::Ready, true, "", 0.6},
        {AdMode::NoFill, ads::AdapterState::Ready, false, "Code: 3, Message: No fill.", 0.3},
        {AdMode::Offline, ads::AdapterState::NotReady, false,
         "Code: 2, Message: Network error: the ad server cannot be reached.", 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ads::toString(c.mode));
        // A fresh engine for each mode, so that no ad, pending callback or clock time carries over
        // from the case before.
        engine::Engine e;
        auto& n = e.service<ads::AdNetwork>();
        n.setMode(c.mode);
        std::optional<ads::InitializationStatus> init;
        n.Initialize([&](const ads::InitializationStatus& s) { init = s; });
        auto ad = std::make_shared<ads::InterstitialAd>(n, "unit");
        int loaded = 0;
        std::string failed;
        ad->OnAdLoaded = [&] { ++loaded; };
        ad->OnAdFailedToLoad = [&](const ads::AdError& err) { failed = err.toString(); };
        ad->LoadAd({});
        // Nothing is raised inside the call: callbacks come at frame starts once due.
        EXPECT_FALSE(init);
        // Stops one frame short of the due time: 0.6 s is 36 frames, so 35 are run here, and 0.3 s
        // gives 17.
        const int before = static_cast<int>(c.endsAfter * 60) - 1;
        for (int i = 0; i < before; ++i) e.step(1.0 / 60);
        // The sum is zero only if neither outcome has been raised yet.
        EXPECT_EQ(loaded + static_cast<int>(!failed.empty()), 0);
        // Three more frames carry the clock just past the due time, to frame 38 for a fill and
        // frame 20 for a failure. An outcome that comes late fails the checks below.
        for (int i = 0; i < 3; ++i) e.step(1.0 / 60);
        EXPECT_EQ(loaded, c.loads ? 1 : 0);
        EXPECT_EQ(ad->IsLoaded(), c.loads);
        EXPECT_EQ(failed, c.failure);
        // Start-up is given another second because only its result is checked here, not its exact
        // frame.
        for (int i = 0; i < 60; ++i) e.step(1.0 / 60);
        ASSERT_TRUE(init);
        ASSERT_EQ(init->adapterStatusMap.size(), 2u);
        for (const auto& [name, status] : init->adapterStatusMap)
            EXPECT_EQ(status.initializationState, c.adapters) << name;
    }
}

// Three equal loads are pending when one ad is destroyed and another loses its last owner. Both
// ways of dropping an ad have to silence its callback, while the ad that was kept still gets its
// own.
TEST_F(AdNetworkTest, CallbacksOfADroppedAdAreNotRaised) {
    int raised = 0;
    auto kept = std::make_shared<ads::RewardedAd>(net(), "a");
    auto destroyed = std::make_shared<ads::RewardedAd>(net(), "b");
    auto released = std::make_shared<ads::RewardedAd>(net(), "c");
    for (auto* ad : {kept.get(), destroyed.get(), released.get()}) {
        ad->OnAdLoaded = [&] { ++raised; };
        ad->LoadAd({});
    }
    // Destroy leaves the object alive, so its state can still be queried at the end; the released
    // ad has no pointer left to ask.
    destroyed->Destroy();
    released.reset();
    seconds(1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(kept->IsLoaded());
    EXPECT_FALSE(destroyed->IsLoaded());
}

TEST_F(AdNetworkTest, AnInterstitialShowsOnceAndReportsOpeningPaidAndClosed) {
    auto ad = std::make_shared<ads::InterstitialAd>(net(), "unit");
    std::vector<std::string> seen;
    ad->OnAdOpening = [&] { seen.push_back("opening"); };
    ad->OnAdPaid = [&](const ads::AdValue& v) {
        seen.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
    };
    ad->OnAdClosed = [&] { seen.push_back("closed"); };
    ad->Show();  // not loaded: nothing
    EXPECT_EQ(net().fullScreen(), nullptr);
    ad->LoadAd({});
    seconds(1);
    ad->Show();
    ASSERT_NE(net().fullScreen(), nullptr);
    // Showing uses the ad up at once, before any callback has been raised.
    EXPECT_FALSE(ad->IsLoaded());
    seconds(0.1);
    // Comparing the whole list checks the order as well, and that the early Show on the unloaded
    // ad raised no opening.
    EXPECT_EQ(seen, (std::vector<std::string>{"opening", "paid 1250 EUR"}));
    // The ad stays up over a paused game until the player closes it.
    eng.setTimeScale(0);
    seconds(30);
    auto* screen = net().fullScreen()->getComponent<ads::AdFullScreen>();
    ASSERT_NE(screen, nullptr);
    screen->Close();
    seconds(0.1);
    EXPECT_EQ(net().fullScreen(), nullptr);
    EXPECT_EQ(seen.back(), "closed");
    ad->Show();  // shown once
    EXPECT_EQ(net().fullScreen(), nullptr);
}

TEST_F(AdNetworkTest, TheRewardComesAfterTheVideosCountdownInRealTime) {
    auto ad = std::make_shared<ads::RewardedAd>(net(), "unit");
    std::vector<ads::Reward> rewards;
    int closed = 0, failedToShow = 0;
    ad->OnUserEarnedReward = [&](const ads::Reward& r) { rewards.push_back(r); };
    ad->OnAdClosed = [&] { ++closed; };
    ad->OnAdFailedToShow = [&](const ads::AdError&) { ++failedToShow; };
    // Showing before loading has to be reported through OnAdFailedToShow, and again on a later
    // frame rather than inside the call.
    ad->Show();
    seconds(0.1);
    EXPECT_EQ(failedToShow, 1);
    ad->LoadAd({});
    seconds(1);
    ad->Show();
    // Game time is stopped before the countdown has run, so a reward tied to scaled time would
    // never come.
    eng.setTimeScale(0);
    auto* screen = net().fullScreen()->getComponent<ads::AdFullScreen>();
    ASSERT_NE(screen, nullptr);
    seconds(4.5);
    EXPECT_TRUE(rewards.empty());
    EXPECT_FALSE(screen->closeButton->activeSelf());  // no way out before the reward
    // The two waits bracket the countdown: no reward at 4.5 s after Show, one by 5.5 s.
    seconds(1);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].amount, 10);
    EXPECT_TRUE(screen->closeButton->activeSelf());
    screen->Close();
    seconds(0.1);
    EXPECT_EQ(closed, 1);
    // Closing after the reward must not grant it a second time.
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AdNetworkTest, ABannerStripShowsWhileItsBannerIsLoadedAndATapOpensIt) {
    auto banner = std::make_shared<ads::BannerView>(net(), "unit", ads::BannerView::Banner,
                                                    ads::BannerView::Position::Top);
    std::vector<std::string> seen;
    banner->OnAdOpening = [&] { seen.push_back("opening"); };
    banner->OnAdClosed = [&] { seen.push_back("closed"); };
    banner->LoadAd({});
    EXPECT_EQ(eng.findObjectOfType<ads::AdBannerStrip>(), nullptr);
    seconds(1);
    auto* strip = eng.findObjectOfType<ads::AdBannerStrip>();
    ASSERT_NE(strip, nullptr);
    strip->Tap();
    // The test closes nothing itself: a tap alone has to lead to both opening and closed within
    // this second.
    seconds(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"opening", "closed"}));
    banner->Destroy();
    seconds(0.1);
    EXPECT_EQ(eng.findObjectOfType<ads::AdBannerStrip>(), nullptr);
}

TEST_F(AdNetworkTest, InPlayCallbacksComeFromAWorkerThreadAndTheExecutorRunsOnTheMainThread) {
    net().setThreaded(true);
    net().latency.load = 0.05;
    const auto main = std::this_thread::get_id();
    // Atomic because the worker writes it while the main thread polls it. The two thread ids are
    // plain variables and rely on the order of writes below.
    std::atomic<bool> raised{false};
    std::thread::id raisedOn, ranOn;
    auto ad = std::make_shared<ads::InterstitialAd>(net(), "unit");
    ad->OnAdLoaded = [&] {
        raisedOn = std::this_thread::get_id();
        net().executor().post([&] { ranOn = std::this_thread::get_id(); });
        // Set last: once the main thread sees true, raisedOn is written and the task is already
        // posted, so the single step further down is enough to run it.
        raised = true;
    };
    ad->LoadAd({});
    // Real time, not frames: the worker needs no frame to raise it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!raised && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(raised);
    EXPECT_NE(raisedOn, main);
    // A default id belongs to no thread, so this shows that the posted task has not run yet, on
    // the worker or anywhere else.
    EXPECT_EQ(ranOn, std::thread::id());
    eng.step(1.0 / 60);
    EXPECT_EQ(ranOn, main);
}

}  // namespace
