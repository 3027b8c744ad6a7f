// Every event the game sends, against the catalogue: each moment is played from a fresh launch
// over the real content and the events file it writes is compared, line for line, with the
// catalogue's rows. A moment lists the whole file from boot, so an extra event anywhere fails.
// The ad manager's load cycle runs through every moment: the moments about ads list its rows,
// the others are compared without them (the cycle's own timing is the ad manager's test).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/core/manager.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/game_play_manager.h"
#include "game/screens/level_complete_handler.h"
#include "game/screens/level_selection_handler.h"
#include "game/screens/main_menu_handler.h"
#include "game/screens/mode_handler.h"
#include "game/screens/pause_handler.h"
#include "game/services/analytics.h"
#include "game/services/player_leveler.h"
#include "packages/ads/ad_network.h"
#include "packages/ads/ad_views.h"
#include "tests/engine/core_support.h"

namespace {

using game::Manager;
using nlohmann::ordered_json;

ordered_json progression(const char* status, const char* name) {
    return {{"kind", "progression"}, {"status", status}, {"name", name}};
}
ordered_json named(const char* name, const char* param) {
    return {{"kind", "named"}, {"name", name}, {"params", {{param, 1}}}};
}
ordered_json ad(const char* action, const char* type, const char* sdk, const char* placement) {
    return {{"kind", "ad"}, {"action", action}, {"type", type}, {"sdk", sdk}, {"placement", placement}};
}

ordered_json impression() {
    ordered_json params = {
        {"ad_platform", "admob"},      {"ad_source", "admob"}, {"ad_unit_name", "interstitial_Low"},
        {"ad_format", "interstitial"}, {"value", 0.0},         {"currency", "USD"}};
    return {{"kind", "named"}, {"name", "ad_impression"}, {"params", params}};
}

// The catalogue by row number. Rows 9 and 20 carry the rank name as their second name, row 21
// the ad manager's whole-second count and row 31 the paid value.
const std::map<int, ordered_json>& catalogue() {
    static const std::map<int, ordered_json> rows = {
        {1, progression("start", "OpenGame")},
        {2, progression("start", "MainMenuScene")},
        {3, progression("start", "ModeSelection")},
        {4, progression("start", "SettingPanelMainMenu")},
        {5, progression("complete", "ClosedGame")},
        {6, progression("start", "OnRateUsClick")},
        {7, progression("start", "OnPrivacyClick")},
        {8, progression("start", "LevelSelectionPanel")},
        {9, progression("start", "PlayerRankStart")},
        {10, progression("complete", "VehicleGamePlayScene")},
        {11, progression("start", "StartEngine")},
        {12, progression("start", "PausedGame")},
        {13, progression("start", "RestartFromGameplay")},
        {14, progression("complete", "BikeGamePlayScene")},
        {15, progression("start", "StartBike")},
        {16, progression("start", "PausedGame")},
        {17, progression("start", "ResumeGame")},
        {18, progression("start", "RestartFromGameplay")},
        {19, progression("start", "LevelCompletePanel")},
        {20, progression("complete", "PlayerRankComplete")},
        {21, ordered_json{{"kind", "design"}, {"name", "Interstitial_Ad_Loaded"}, {"value", 0.0}}},
        {22, ad("show", "interstitial", "admob", "Interstitial_Request")},
        {23, ad("show", "interstitial", "admob", "Interstitial_Simple")},
        {24, ad("show", "interstitial", "admob", "Interstitial_Close")},
        {25, ad("request", "banner", "Admob", "SmallBannerRequest")},
        {26, ad("clicked", "banner", "Admob", "BannerClicked")},
        {27, named("Request_To_Load_Interstitial_Ad", "complete")},
        {28, named("Interstitial_Ad_Loaded", "complete")},
        {29, named("Interstitial_Ad_Failed_to_Load", "complete")},
        {30, named("Request_To_Show_Interstitial_Ad", "complete")},
        {31, impression()},
        {32, named("LevelComplete", "Complete")},
        {33, named("LevelFail", "Fail")},
    };
    return rows;
}

struct Row {
    int n;
    std::string rank = {};  // rows 9 and 20
    double value = 0;       // rows 21 and 31
};

std::string line(const Row& r) {
    ordered_json j = catalogue().at(r.n);
    if (r.n == 9 || r.n == 20) j["name2"] = r.rank;
    if (r.n == 21) j["value"] = r.value;
    if (r.n == 31) j["params"]["value"] = r.value;
    return j.dump();
}

bool isAdRow(int n) {
    return n >= 21 && n <= 31;
}
const std::vector<std::string>& adLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        for (const auto& [n, j] : catalogue()) {
            if (!isAdRow(n)) continue;
            ordered_json k = j;
            k.erase("value");
            if (k.contains("params")) k["params"].erase("value");
            out.push_back(k.dump());
        }
        return out;
    }();
    return lines;
}
// Whether a written line is one of the ad rows, whatever its value.
bool isAdLine(const std::string& l) {
    ordered_json j = ordered_json::parse(l);
    j.erase("value");
    if (j.contains("params") && j["params"].is_object()) j["params"].erase("value");
    const std::string k = j.dump();
    for (const std::string& a : adLines())
        if (a == k) return true;
    return false;
}

// A fresh launch (consent given) over the real content, its events going to a file.
class Launch {
  public:
    Launch(const std::map<std::string, int>& stored, ads::AdMode adMode) : e({CP_CONTENT_DIR, {}}) {
        app::registerEverything(e);
        e.service<ads::AdNetwork>().setMode(adMode);
        e.clock().setFromIso("2026-03-01T18:00:00+01:00");
        e.prefs().setInt("policy", 1);
        e.prefs().setInt("Tutorial", 1);
        e.prefs().setInt("Tutorials", 1);
        for (const auto& [k, v] : stored) e.prefs().setInt(k, v);
        e.service<game::Analytics>().setOutput(file);
        e.loadScene(0);
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.step(1.0 / 60.0);
    }
    template <class T>
    T& screen() {
        auto* s = dynamic_cast<T*>(Manager::currentScreen().get());
        if (!s) throw std::runtime_error("not the current screen");
        return *s;
    }
    game::GamePlayManager& vehicle() {
        Manager::StartGamePlayScreen();
        frames(2);
        return *game::GamePlayManager::instance().get();
    }
    game::BikeGameManager& bike() {
        Manager::StartBikeController();
        frames(2);
        return *game::BikeGameManager::instance().get();
    }
    game::PauseHandler& pauseScreen() { return *e.findObjectOfType<game::PauseHandler>(); }
    void buildLevel() {
        Manager::PreLoadAssets();
        frames(2);
    }
    std::vector<std::string> lines() {
        frames(1);
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    coretest::TempDir dir;
    std::string file = (dir / "events.jsonl").string();
    engine::Engine e;
};

struct Moment {
    const char* name;
    std::map<std::string, int> stored;
    std::function<void(Launch&)> play;
    std::vector<Row> rows;
    // The moments about ads fill (or not) and list the ad rows; the others run as scripts do,
    // with no fill, and leave the cycle's rows out.
    std::optional<ads::AdMode> ads = std::nullopt;
};

const Moment kMoments[] = {
    {"Boot", {}, [](Launch&) {}, {{1}, {2}}},
    {"ModeSelection",
     {},
     [](Launch& g) { g.screen<game::MainMenuHandler>().GoToModeSelection(); },
     {{1}, {2}, {3}}},
    {"Settings", {}, [](Launch& g) { g.screen<game::MainMenuHandler>().GoToSettings(); }, {{1}, {2}, {4}}},
    {"RateUs", {}, [](Launch& g) { g.screen<game::MainMenuHandler>().OnRateUS(); }, {{1}, {2}, {6}}},
    {"Privacy", {}, [](Launch& g) { g.screen<game::MainMenuHandler>().OnPrivacy(); }, {{1}, {2}, {7}}},
    {"Quit", {}, [](Launch& g) { g.screen<game::MainMenuHandler>().Quit(); }, {{1}, {2}, {5}}},
    {"GroundLevelChosen",
     {{"Level_Unlock", 3}},
     [](Launch& g) {
         g.screen<game::MainMenuHandler>().GoToModeSelection();
         g.frames(2);
         g.screen<game::ModeHandler>().GoToLevelSelection(0);
         g.frames(2);
         g.screen<game::LevelSelectionHandler>().LevelControler(2);
     },
     {{1}, {2}, {3}, {8}, {9, "Senior Officer"}}},
    // A Chinook pick takes the rank of the index picked.
    {"ChinookLevelChosen",
     {{"Level_Unloc", 3}},
     [](Launch& g) {
         g.screen<game::MainMenuHandler>().GoToModeSelection();
         g.frames(2);
         g.screen<game::ModeHandler>().GoToLevelSelection(1);
         g.frames(2);
         g.screen<game::LevelSelectionHandler>().ChinockModeController(3);
     },
     {{1}, {2}, {3}, {8}, {9, "Corporal"}}},
    // Resuming car play sends nothing; completing it sends the rank of the raised ground key,
    // then the level's own event, and the level-complete screen follows.
    {"VehiclePlay",
     {{"Mode", 0}, {"Level_Number", 0}},
     [](Launch& g) {
         g.buildLevel();
         game::GamePlayManager* play = &g.vehicle();
         play->startEngine();
         play->GamePaused();
         g.frames(2);
         g.pauseScreen().ResumeGame();
         g.frames(2);
         play->RestartGame();
         g.frames(2);
         play = &g.vehicle();
         play->onLevelComplete();
         g.frames(60 * 10);
         g.screen<game::LevelCompleteHandler>();
     },
     {{1}, {2}, {10}, {11}, {12}, {13}, {10}, {20, "Patrol Officer"}, {32}, {19}}},
    {"VehicleFail",
     {{"Mode", 0}, {"Level_Number", 0}},
     [](Launch& g) {
         g.buildLevel();
         game::GamePlayManager& play = g.vehicle();
         play.startEngine();
         play.onLevelFAil();
     },
     {{1}, {2}, {10}, {11}, {33}}},
    // Bike pause has the same name; a bike restart resumes first; a bike completion sends the
    // rank but no level event.
    {"BikePlay",
     {{"Mode", 0}, {"Level_Number", 5}, {"Level_Unlock", 5}},
     [](Launch& g) {
         g.buildLevel();
         game::BikeGameManager* play = &g.bike();
         play->startEngine();
         play->GamePaused();
         g.frames(2);
         play->ResumeGame();
         g.frames(2);
         play->GamePaused();
         g.frames(2);
         play->RestartGame();
         g.frames(2);
         play = &g.bike();
         play->onLevelComplete();
         g.frames(60 * 10);
         g.screen<game::LevelCompleteHandler>();
     },
     {{1}, {2}, {14}, {15}, {16}, {17}, {16}, {17}, {18}, {14}, {20, "Lieutenant"}, {19}}},
    // A second rank behaviour reports the opening too, and goes.
    {"DuplicateRankBehaviour",
     {},
     [](Launch& g) {
         game::PlayerLeveler* first = game::PlayerLeveler::Instace().get();
         engine::GameObject& o = g.e.createObject("PlayerLeveler");
         o.addComponent<game::PlayerLeveler>();
         g.frames(2);
         if (game::PlayerLeveler::Instace().get() != first ||
             g.e.findObjectsOfType<game::PlayerLeveler>().size() != 1)
             throw std::runtime_error("the duplicate stayed");
     },
     {{1}, {2}, {1}}},
    // The banner is asked for at start; the two-second cycle loads an interstitial; the mode
    // screen's overlay shows it a second after a mode is picked; the player closes it and taps
    // the banner.
    {"InterstitialShownAndBannerTapped",
     {},
     [](Launch& g) {
         g.frames(60 * 3);
         g.screen<game::MainMenuHandler>().GoToModeSelection();
         g.frames(2);
         g.screen<game::ModeHandler>().GoToLevelSelection(0);
         g.frames(70);
         engine::GameObject* ad = g.e.service<ads::AdNetwork>().fullScreen();
         if (!ad) throw std::runtime_error("no interstitial on screen");
         ad->getComponent<ads::AdFullScreen>()->Close();
         g.frames(6);
         auto* strip = g.e.findObjectOfType<ads::AdBannerStrip>();
         if (!strip) throw std::runtime_error("no banner");
         strip->Tap();
         g.frames(6);
     },
     {{1}, {2}, {25}, {27}, {22}, {21, {}, 1}, {28}, {3}, {8}, {23}, {30}, {31, {}, 1250}, {24}, {26}},
     ads::AdMode::Fill},
    // With no fill every load of the cycle fails.
    {"InterstitialNotFilled",
     {},
     [](Launch& g) { g.frames(60 * 3); },
     // The banner, refused too, is asked for again a second later.
     {{1}, {2}, {25}, {27}, {22}, {25}, {29}, {27}, {22}},
     ads::AdMode::NoFill},
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.name;
}

// One line an event, so a failure shows the difference line by line.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

class AnalyticsCatalogue : public testing::TestWithParam<Moment> {};

TEST_P(AnalyticsCatalogue, TheFileHoldsTheMomentsRowsInOrder) {
    const Moment& m = GetParam();
    Launch g(m.stored, m.ads.value_or(ads::AdMode::NoFill));
    ASSERT_NO_THROW(m.play(g));
    std::vector<std::string> expected;
    for (const Row& r : m.rows) expected.push_back(line(r));
    std::vector<std::string> written = g.lines();
    if (!m.ads) std::erase_if(written, isAdLine);
    EXPECT_EQ(joined(written), joined(expected));
}

INSTANTIATE_TEST_SUITE_P(Moments, AnalyticsCatalogue, testing::ValuesIn(kMoments),
                         [](const testing::TestParamInfo<Moment>& p) { return std::string(p.param.name); });

}  // namespace
