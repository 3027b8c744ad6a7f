// The events file a run writes: one JSON object a line, in the order the game sent them, and a
// file that cannot be written never stops the run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/services/analytics.h"
#include "tests/engine/core_support.h"

namespace {

using coretest::runGame;
using coretest::TempDir;
using coretest::writeFile;
namespace fs = std::filesystem;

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
        static const std::set<std::string> names = {
            "Interstitial_Ad_Loaded", "Request_To_Load_Interstitial_Ad", "Interstitial_Ad_Failed_to_Load",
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

// A file that cannot be written never stops (or hangs) the run: it is opened without blocking,
// anything but a regular file is refused, and the first failure is said in one line.
TEST(AnalyticsFile, AFileThatCannotBeWrittenIsSaidOnceAndLeavesTheRunAlone) {
    TempDir dir;
    ::mkfifo((dir / "fifo").c_str(), 0644);
    fs::create_directory(dir / "folder");
    // A file at the size limit of the run (ulimit -f): every append fails, as on a full disk.
    writeFile(dir / "full.jsonl", std::string(1024, '#'));
    struct Case {
        std::string file;
        std::string prefix;  // before the game's command line
        const char* said;
    };
    const Case cases[] = {
        {(dir / "fifo").string(), "", "fifo is a FIFO (named pipe), not a file"},
        {"/dev/full", "", "/dev/full is a device, not a file"},
        {(dir / "folder").string(), "", "folder is a folder, not a file"},
        {"/nonexistent-folder/events.jsonl", "",
         "the folder /nonexistent-folder of /nonexistent-folder/events.jsonl does not exist"},
        {(dir / "full.jsonl").string(), "trap '' XFSZ; ulimit -f 1; ", "full.jsonl (File too large)"},
    };
    writeFile(dir / "s.txt", "wait 3\nexpect screen MainMenuHandler\n");
    for (const Case& c : cases) {
        const std::string cmd = c.prefix +
                                "exec timeout 60 '" CP_GAME_BINARY "' --headless --data " CP_CONTENT_DIR
                                " --pref policy=1 --script " +
                                (dir / "s.txt").string() + " --analytics " + c.file;
        const auto r = coretest::runCommand(cmd);
        EXPECT_EQ(r.status, 0) << c.file << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find("1 passed, 0 failed"), std::string::npos) << c.file << "\n" << r.out;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.file << "\n" << r.err;
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = r.err.find("the analytics file", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(lines, 1u) << "said once: " << r.err;
    }
    EXPECT_EQ(coretest::readFile(dir / "full.jsonl"), std::string(1024, '#')) << "not a byte more";
}

}  // namespace
