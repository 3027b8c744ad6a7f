// The events file a run writes: one JSON object a line, in the order the game sent them, and a
// file that cannot be written never stops the run.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/services/analytics.h"
#include "tests/engine/core_support.h"

namespace {

using coretest::runGame;
using coretest::TempDir;

const std::string kLevel = CP_CONTENT_DIR "/../tests/scenarios/level_ground_1.txt";

// The script's own "#! ..." arguments, as the scenario runner passes them.
std::string scriptArgs(const std::string& script) {
    std::ifstream in(script);
    std::string first;
    std::getline(in, first);
    return first.rfind("#!", 0) == 0 ? first.substr(2) : std::string();
}

TEST(AnalyticsFile, ALevelRunWritesTheRankAndLevelEventsInOrder) {
    TempDir dir;
    const std::string file = (dir / "events.jsonl").string();
    auto r = runGame("--headless --data " CP_CONTENT_DIR " --script " + kLevel + " " + scriptArgs(kLevel) +
                     " --analytics " + file);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // Boot, the main menu, the level built and played, the rank ("Level_Unlock" is 1 after
    // the first level), the level's own event, the level-complete screen; nothing else.
    const char* expected[] = {
        R"({"kind":"progression","status":"start","name":"OpenGame"})",
        R"({"kind":"progression","status":"start","name":"MainMenuScene"})",
        R"({"kind":"progression","status":"complete","name":"VehicleGamePlayScene"})",
        R"({"kind":"progression","status":"start","name":"StartEngine"})",
        R"({"kind":"progression","status":"complete","name":"PlayerRankComplete","name2":"Patrol Officer"})",
        R"({"kind":"named","name":"LevelComplete","params":{"Complete":1}})",
        R"({"kind":"progression","status":"start","name":"LevelCompletePanel"})",
    };
    std::ifstream in(file);
    // The ad manager's events (its load cycle runs all along) are checked in its own tests.
    auto fromAds = [](const nlohmann::json& j) {
        static const std::set<std::string> names = {"Interstitial_Ad_Loaded", "Request_To_Load_Interstitial_Ad",
                                                    "Interstitial_Ad_Failed_to_Load",
                                                    "Request_To_Show_Interstitial_Ad", "ad_impression"};
        return j.value("kind", "") == "ad" || names.count(j.value("name", ""));
    };
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        if (!nlohmann::json::accept(line) || !fromAds(nlohmann::json::parse(line))) lines.push_back(line);
    }
    EXPECT_EQ(lines, std::vector<std::string>(std::begin(expected), std::end(expected)));
}

TEST(AnalyticsFile, AFileThatCannotBeWrittenLeavesTheRunAlone) {
    auto r = runGame("--headless --data " CP_CONTENT_DIR " --script " + kLevel + " " + scriptArgs(kLevel) +
                     " --analytics /nonexistent-folder/events.jsonl");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
