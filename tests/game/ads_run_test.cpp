// Whole runs of the game through the menus and a level with the ad network filling and
// offline: the events file holds the ad events the catalogue gives, in their order within each
// operation, and the game's own events are the same either way (it never waits on the network).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/engine/core_support.h"

namespace {

using coretest::runGame;
using coretest::TempDir;

const std::string kScenarios = CP_CONTENT_DIR "/../tests/scenarios/";

struct Events {
    std::vector<std::string> ads;   // catalogue 21-31
    std::vector<std::string> game;  // everything else
};

Events play(const std::string& script) {
    std::ifstream in(kScenarios + script);
    std::string first;
    std::getline(in, first);
    TempDir dir;
    const std::string file = (dir / "events.jsonl").string();
    auto r = runGame("--headless --data " CP_CONTENT_DIR " --script " + kScenarios + script + " " +
                     first.substr(2) + " --analytics " + file);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    static const std::set<std::string> adNames = {"Interstitial_Ad_Loaded", "Request_To_Load_Interstitial_Ad",
                                                  "Interstitial_Ad_Failed_to_Load",
                                                  "Request_To_Show_Interstitial_Ad", "ad_impression"};
    Events run;
    std::ifstream events(file);
    for (std::string line; std::getline(events, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        const bool ad = j.value("kind", "") == "ad" || adNames.count(j.value("name", ""));
        (ad ? run.ads : run.game).push_back(line);
    }
    return run;
}

const std::string kBannerRequest =
    R"({"kind":"ad","action":"request","type":"banner","sdk":"Admob","placement":"SmallBannerRequest"})";
const std::string kBannerClicked =
    R"({"kind":"ad","action":"clicked","type":"banner","sdk":"Admob","placement":"BannerClicked"})";
const std::string kLoadNamed =
    R"({"kind":"named","name":"Request_To_Load_Interstitial_Ad","params":{"complete":1}})";
const std::string kLoadAd =
    R"({"kind":"ad","action":"show","type":"interstitial","sdk":"admob","placement":"Interstitial_Request"})";
const std::string kLoadedNamed =
    R"({"kind":"named","name":"Interstitial_Ad_Loaded","params":{"complete":1}})";
const std::string kFailed =
    R"({"kind":"named","name":"Interstitial_Ad_Failed_to_Load","params":{"complete":1}})";
const std::string kShowAd =
    R"({"kind":"ad","action":"show","type":"interstitial","sdk":"admob","placement":"Interstitial_Simple"})";
const std::string kShowNamed =
    R"({"kind":"named","name":"Request_To_Show_Interstitial_Ad","params":{"complete":1}})";
const std::string kImpression =
    R"({"kind":"named","name":"ad_impression","params":{"ad_platform":"admob","ad_source":"admob","ad_unit_name":"interstitial_Low","ad_format":"interstitial","value":1250.0,"currency":"USD"}})";
const std::string kClose =
    R"({"kind":"ad","action":"show","type":"interstitial","sdk":"admob","placement":"Interstitial_Close"})";

long count(const std::vector<std::string>& v, const std::string& s) {
    return std::count(v.begin(), v.end(), s);
}

// Each `first` is followed at once by `then` (the order within one operation).
void expectPairs(const std::vector<std::string>& v, const std::string& first, const std::string& then) {
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] == first) {
            ASSERT_LT(i + 1, v.size()) << first;
            EXPECT_EQ(v[i + 1], then) << "after " << first;
        }
}

TEST(AdsRun, FillAndOfflineThroughALevel) {
    const Events fill = play("ads_fill_level.txt");
    const Events offline = play("ads_offline_level.txt");

    // Filling: the banner once, four interstitials shown (mode, level, pause, level end) and
    // each closed; every load that started was there before the next cycle.
    EXPECT_EQ(count(fill.ads, kBannerRequest), 1);
    EXPECT_EQ(count(fill.ads, kBannerClicked), 0);
    EXPECT_EQ(count(fill.ads, kFailed), 0);
    EXPECT_EQ(count(fill.ads, kShowAd), 4);
    EXPECT_EQ(count(fill.ads, kImpression), 4);
    EXPECT_EQ(count(fill.ads, kClose), 4);
    EXPECT_EQ(count(fill.ads, kLoadNamed), count(fill.ads, kLoadedNamed));
    expectPairs(fill.ads, kLoadNamed, kLoadAd);
    expectPairs(fill.ads, kShowAd, kShowNamed);
    expectPairs(fill.ads, kShowNamed, kImpression);
    std::size_t designs = 0;
    for (std::size_t i = 0; i + 1 < fill.ads.size(); ++i)
        if (fill.ads[i].find(R"("kind":"design","name":"Interstitial_Ad_Loaded")") != std::string::npos) {
            ++designs;
            EXPECT_EQ(fill.ads[i + 1], kLoadedNamed);
        }
    EXPECT_EQ(designs, static_cast<std::size_t>(count(fill.ads, kLoadedNamed)));

    // Offline: nothing shows, a load every two seconds fails, and the banner's retries back off
    // (a retry at once after each failure would send hundreds).
    for (const std::string& e : {kShowAd, kShowNamed, kImpression, kClose, kLoadedNamed})
        EXPECT_EQ(count(offline.ads, e), 0) << e;
    expectPairs(offline.ads, kLoadNamed, kLoadAd);
    EXPECT_GE(count(offline.ads, kLoadNamed), 20);
    EXPECT_LE(count(offline.ads, kLoadNamed) - count(offline.ads, kFailed), 1);
    EXPECT_GE(count(offline.ads, kBannerRequest), 5);
    EXPECT_LE(count(offline.ads, kBannerRequest), 8);

    // The game's own events do not depend on the ads.
    EXPECT_EQ(fill.game, offline.game);
    EXPECT_NE(std::find(fill.game.begin(), fill.game.end(),
                        R"({"kind":"progression","status":"start","name":"LevelCompletePanel"})"),
              fill.game.end());
}

}  // namespace
