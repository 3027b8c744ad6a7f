// The ad manager over the local ad network: the interstitial's states and its load cycle in
// game time, the offering moments behind the overlay, the banner's retries, the rewarded video,
// and the ad events with their exact strings and order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "engine/core/engine.h"
#include "game/presentation/destroy_me.h"
#include "game/services/analytics.h"
#include "game/services/mediation_manager.h"
#include "game/services/mediation_network_manager.h"
#include "packages/ads/ad_network.h"
#include "packages/ads/ad_views.h"
#include "tests/game/core_fixture.h"
#include "tests/game/mission_fixture.h"

namespace {

using game::Mediation_Manager;

class AdsMediation : public gametest::CoreFixture {
  protected:
    void SetUp() override {
        boot();
        eng.setTimeScale(1);
    }
    // The ad manager's object as the game scene has it; it starts at the next frame.
    Mediation_Manager& startAds(ads::AdMode mode) {
        net().setMode(mode);
        auto& m = eng.createObject("AdsManager").addComponent<Mediation_Manager>();
        frame();
        return m;
    }
    ads::AdNetwork& net() { return eng.service<ads::AdNetwork>(); }
    void seconds(double s) { frame(static_cast<int>(std::lround(s * 60))); }
    // An event in the events file's form, to compare with the catalogue's strings.
    static std::string line(const game::AnalyticsEvent& ev) {
        nlohmann::ordered_json j;
        if (ev.kind == "ad") {
            j = {{"kind", "ad"},
                 {"action", ev.status},
                 {"type", ev.name2},
                 {"sdk", ev.param},
                 {"placement", ev.name}};
        } else if (ev.kind == "design") {
            j = {{"kind", "design"}, {"name", ev.name}, {"value", ev.designValue}};
        } else {
            nlohmann::ordered_json params = nlohmann::ordered_json::object();
            if (!ev.param.empty()) params[ev.param] = ev.value;
            for (const game::AnalyticsParam& p : ev.params)
                std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
            j = {{"kind", ev.kind}, {"name", ev.name}, {"params", params}};
        }
        return j.dump();
    }
    // The ad events (catalogue 21-31) sent so far, as the events file has them.
    std::vector<std::string> adEvents() const {
        static const std::set<std::string> names = {
            "Interstitial_Ad_Loaded", "Request_To_Load_Interstitial_Ad", "Interstitial_Ad_Failed_to_Load",
            "Request_To_Show_Interstitial_Ad", "ad_impression"};
        std::vector<std::string> out;
        for (const auto& ev : eng.findService<game::Analytics>()->events())
            if (ev.kind == "ad" || names.count(ev.name)) out.push_back(line(ev));
        return out;
    }
    void clearEvents() { eng.service<game::Analytics>().clear(); }
    void closeFullScreen() {
        ASSERT_NE(net().fullScreen(), nullptr);
        net().fullScreen()->getComponent<ads::AdFullScreen>()->Close();
    }
};

TEST_F(AdsMediation, TheInterstitialGoesThroughItsFourStates) {
    net().latency.initialize = 2.5;  // the first cycle finds the SDK not ready
    Mediation_Manager& m = startAds(ads::AdMode::Fill);
    EXPECT_EQ(Mediation_Manager::Ads().get(), &m);
    EXPECT_EQ(m.MainCanvas.get(), game::Manager::uiRoot());
    struct Row {
        const char* state;
        double after;  // seconds from the start
        bool initialised, loaded, showing;
        int loadsStarted;
    };
    const Row rows[] = {
        // An object is made at the 1 s mark but not loaded.
        {"waiting for the SDK", 1.5, false, false, false, 0},
        // Ready at 2.5 s; the 3 s mark starts the first load, which is there 0.6 s later.
        {"loading", 3.3, true, false, false, 1},
        // The cycle stands still: no second load however long it waits.
        {"loaded", 12, true, true, false, 1},
    };
    double t = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        seconds(r.after - t);
        t = r.after;
        EXPECT_EQ(m._isAdmobInitialized, r.initialised);
        EXPECT_EQ(m.IsLoaded, r.loaded);
        EXPECT_EQ(net().loadsStarted() - 2, r.loadsStarted);  // besides the banner's and the video's
        EXPECT_EQ(net().fullScreen() != nullptr, r.showing);
    }
    EXPECT_EQ(m.totalsec, 0.f);
    m.spawnCanvas();
    seconds(1.05);
    SCOPED_TRACE("showing");
    EXPECT_NE(net().fullScreen(), nullptr);
    EXPECT_FALSE(m.IsLoaded);
    // Counting again while it shows: the next load at the next 1 s mark.
    seconds(1.2);
    EXPECT_EQ(net().loadsStarted() - 2, 2);
}

TEST_F(AdsMediation, APausedGameStartsNoLoadButAnOverlayStillShowsTheLoadedAd) {
    Mediation_Manager& m = startAds(ads::AdMode::Fill);
    seconds(0.5);
    eng.setTimeScale(0);
    const float counted = m.totalsec;
    seconds(5);
    EXPECT_EQ(net().loadsStarted() - 2, 0);
    EXPECT_EQ(m.totalsec, counted);
    eng.setTimeScale(1);
    seconds(2);
    ASSERT_TRUE(m.IsLoaded);
    eng.setTimeScale(0);
    m.spawnCanvas();
    seconds(0.95);
    EXPECT_EQ(net().fullScreen(), nullptr);
    seconds(0.1);
    EXPECT_NE(net().fullScreen(), nullptr);
    closeFullScreen();
    seconds(10);
    EXPECT_EQ(net().loadsStarted() - 2, 1);  // still standing still
}

TEST_F(AdsMediation, TwoOfferingMomentsInARowShowOneAd) {
    Mediation_Manager& m = startAds(ads::AdMode::Fill);
    seconds(2);
    ASSERT_TRUE(m.IsLoaded);
    m.spawnCanvas();
    m.spawnCanvas();
    seconds(1.05);
    ASSERT_NE(net().fullScreen(), nullptr);
    const std::vector<std::string> events = adEvents();
    const int shows = static_cast<int>(std::count(
        events.begin(), events.end(),
        R"({"kind":"ad","action":"show","type":"interstitial","sdk":"admob","placement":"Interstitial_Simple"})"));
    EXPECT_EQ(shows, 1);
    // The next load starts one second of game time after the show.
    const int loads = net().loadsStarted();
    seconds(0.9);
    EXPECT_EQ(net().loadsStarted(), loads);
    seconds(0.2);
    EXPECT_EQ(net().loadsStarted(), loads + 1);
}

// The load cycle replaces the manager's interstitial while one is up (once when the next loads,
// every two seconds when none does); the one on screen still reports its close.
TEST_F(AdsMediation, AnAdKeptUpWhileTheCycleReplacesItStillSendsItsClose) {
    const std::string close =
        R"({"kind":"ad","action":"show","type":"interstitial","sdk":"admob","placement":"Interstitial_Close"})";
    Mediation_Manager& m = startAds(ads::AdMode::Fill);
    const ads::AdMode whileUp[] = {ads::AdMode::Fill, ads::AdMode::NoFill, ads::AdMode::Fill};
    int shown = 0;
    for (ads::AdMode later : whileUp) {
        SCOPED_TRACE(ads::toString(later));
        net().setMode(ads::AdMode::Fill);
        seconds(3);  // a load within a cycle of two seconds, loaded 0.6 s later
        ASSERT_TRUE(m.IsLoaded);
        const std::weak_ptr<ads::InterstitialAd> onScreen = m._interstitialAll;
        m.spawnCanvas();
        seconds(1.05);
        ASSERT_NE(net().fullScreen(), nullptr);
        ++shown;
        net().setMode(later);
        seconds(5);
        EXPECT_NE(m._interstitialAll, onScreen.lock());  // replaced under the ad
        closeFullScreen();
        seconds(0.1);
        const std::vector<std::string> events = adEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), close), shown);
        EXPECT_TRUE(onScreen.expired());  // and let go once closed
    }
}

TEST_F(AdsMediation, TheAdEventsHaveTheirStringsAndOrder) {
    Mediation_Manager& m = startAds(ads::AdMode::Fill);
    seconds(2);
    m.spawnCanvas();
    seconds(1.05);
    closeFullScreen();
    seconds(0.1);
    auto* strip = eng.findObjectOfType<ads::AdBannerStrip>();
    ASSERT_NE(strip, nullptr);
    strip->Tap();
    seconds(0.1);
    const std::vector<std::string> expected = {
        // start-up: the banner (25)
        R"({"kind":"ad","action":"request","type":"banner","sdk":"Admob","placement":"SmallBannerRequest"})",
        // LoadAds at the 1 s mark: 27, then 22
        R"({"kind":"named","name":"Request_To_Load_Interstitial_Ad","params":{"complete":1}})",
        R"({"kind":"ad","action":"show","type":"interstitial","sdk":"admob","placement":"Interstitial_Request"})",
        // loaded: 21 with the whole seconds of the cycle, then 28
        R"({"kind":"design","name":"Interstitial_Ad_Loaded","value":1.0})",
        R"({"kind":"named","name":"Interstitial_Ad_Loaded","params":{"complete":1}})",
        // shown: 23, then 30; paid as it opens: 31, in dollars whatever the network says
        R"({"kind":"ad","action":"show","type":"interstitial","sdk":"admob","placement":"Interstitial_Simple"})",
        R"({"kind":"named","name":"Request_To_Show_Interstitial_Ad","params":{"complete":1}})",
        R"({"kind":"named","name":"ad_impression","params":{"ad_platform":"admob","ad_source":"admob","ad_unit_name":"interstitial_Low","ad_format":"interstitial","value":1250.0,"currency":"USD"}})",
        // closed: 24; the banner tapped: 26
        R"({"kind":"ad","action":"show","type":"interstitial","sdk":"admob","placement":"Interstitial_Close"})",
        R"({"kind":"ad","action":"clicked","type":"banner","sdk":"Admob","placement":"BannerClicked"})",
    };
    EXPECT_EQ(adEvents(), expected);

    // No fill: 29 for each failed load, one load every two seconds of game time.
    clearEvents();
    net().setMode(ads::AdMode::NoFill);
    seconds(4.05);
    const std::string failed =
        R"({"kind":"named","name":"Interstitial_Ad_Failed_to_Load","params":{"complete":1}})";
    const std::string request =
        R"({"kind":"named","name":"Request_To_Load_Interstitial_Ad","params":{"complete":1}})";
    const auto ev = adEvents();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), request), 2);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), failed), 2);
}

TEST_F(AdsMediation, AnOfflineBannerIsAskedForAgainAfterALongerAndLongerWait) {
    const std::pair<int, double> delays[] = {{0, 0},  {1, 1},  {2, 2},  {3, 4},
                                             {6, 32}, {7, 60}, {8, 60}, {40, 60}};
    for (auto [failures, wait] : delays)
        EXPECT_EQ(Mediation_Manager::bannerRetryDelay(failures), wait) << failures;

    Mediation_Manager& m = startAds(ads::AdMode::Offline);
    const std::string request =
        R"({"kind":"ad","action":"request","type":"banner","sdk":"Admob","placement":"SmallBannerRequest"})";
    auto requests = [&] {
        const auto ev = adEvents();
        return std::count(ev.begin(), ev.end(), request);
    };
    // Each failure comes 0.3 s after its request: requests at 0, 1.3, 3.6, 7.9, 16.2, 32.5, 64.8, 125.1 s.
    seconds(64);
    EXPECT_EQ(requests(), 6);
    EXPECT_TRUE(
        eng.log().contains("HandleFailedToReceiveAd event received with message: Code: 2, Message: Network "
                           "error: the ad server cannot be reached.",
                           engine::LogLevel::Info));
    seconds(1);
    EXPECT_EQ(requests(), 7);
    seconds(59);
    EXPECT_EQ(requests(), 7);
    seconds(2);
    EXPECT_EQ(requests(), 8);
    // Back on the network, the next retry brings a banner and the waits start over.
    net().setMode(ads::AdMode::Fill);
    seconds(61);
    EXPECT_EQ(m.bannerFailures(), 0);
    EXPECT_NE(eng.findObjectOfType<ads::AdBannerStrip>(), nullptr);
    // The interstitial meanwhile kept its own cycle: one load every two seconds of game time.
    EXPECT_GE(net().loadsStarted(), 60);
}

TEST_F(AdsMediation, TheRewardedVideoShowsWhenLoadedAndIsAskedForOtherwise) {
    Mediation_Manager& m = startAds(ads::AdMode::NoFill);
    seconds(1);
    std::shared_ptr<ads::RewardedAd> first = m.rewardedAd;
    m.ShowRewardedVideo();  // not loaded: a new one is asked for, nothing shows
    EXPECT_NE(m.rewardedAd, first);
    seconds(1);
    EXPECT_EQ(net().fullScreen(), nullptr);

    net().setMode(ads::AdMode::Fill);
    m.ShowRewardedVideo();
    seconds(1);
    m.ShowRewardedVideo();
    ASSERT_NE(net().fullScreen(), nullptr);
    seconds(5.1);
    EXPECT_TRUE(
        eng.log().contains("HandleRewardedAdRewarded event received for 10 coins", engine::LogLevel::Info));
    EXPECT_TRUE(eng.log().contains("Reward Earn", engine::LogLevel::Info));
    std::shared_ptr<ads::RewardedAd> shown = m.rewardedAd;
    closeFullScreen();
    seconds(0.1);
    EXPECT_NE(m.rewardedAd, shown);  // a fresh one for next time
    EXPECT_EQ(prefs().getInt("Coins", 0), 0);
}

TEST_F(AdsMediation, MediationNetworkManagerLogsEachAdapter) {
    struct Case {
        ads::AdMode mode;
        const char* line;
    };
    for (const Case& c : {Case{ads::AdMode::Fill, "Adapter: ads.LocalBiddingAdapter is initialized."},
                          Case{ads::AdMode::Offline, "Adapter: ads.LocalWaterfallAdapter not ready."}}) {
        net().setMode(c.mode);
        eng.createObject("Mediation").addComponent<game::MediationNetworkManager>();
        seconds(1);
        EXPECT_TRUE(eng.log().contains(c.line, engine::LogLevel::Info)) << c.line;
    }
}

TEST_F(AdsMediation, DestroyMeCountsRealTimeFromEachEnableAndStopsWhenDisabled) {
    eng.setTimeScale(0);  // real time: a paused game does not hold it
    auto make = [&] {
        engine::GameObject& o = eng.createObject("Overlay");
        o.setActive(false);
        o.addComponent<game::DestroyMe>().destroytime = 1.1f;
        o.setActive(true);
        return engine::Ref<engine::GameObject>(&o);
    };
    auto plain = make();
    seconds(1.05);
    EXPECT_FALSE(gone(plain));
    seconds(0.1);
    EXPECT_TRUE(gone(plain));

    auto paused = make();
    seconds(0.8);
    paused->setActive(false);
    seconds(3);
    EXPECT_FALSE(gone(paused));
    paused->setActive(true);  // a fresh countdown
    seconds(1.0);
    EXPECT_FALSE(gone(paused));
    seconds(0.15);
    EXPECT_TRUE(gone(paused));
}

class AdsAtPause : public gametest::MissionFixture {};

TEST_F(AdsAtPause, OnlyCarTruckAndChinookPauseOfferAnInterstitial) {
    auto& m = eng.createObject("AdsManager").addComponent<Mediation_Manager>();
    frame();
    struct Case {
        int mode, level;
        int offered;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{0, 5, 0}, Case{1, 0, 1}}) {
        SCOPED_TRACE(c.mode * 100 + c.level);
        startLevel(c.mode, c.level);
        const int before = m.spawnCanvasCalls;
        if (c.mode == 0 && c.level == 5)
            game::Manager::BikeGameManager().get()->GamePaused();
        else
            game::Manager::GamePlayManager().get()->GamePaused();
        EXPECT_EQ(m.spawnCanvasCalls - before, c.offered);
        game::Manager::PauseGame(false);
        frame();
    }
}

}  // namespace
