// The runner's drive command refuses to drive without an active route and gives up when game
// time stands still (a pause); `state` tells the metres left on the route, null without one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/core_support.h"

namespace {

using coretest::runGame;
using coretest::TempDir;
using coretest::writeFile;

using coretest::stateLines;

TEST(RouteDrive, FailsWithoutARouteAndWhenGameTimeStandsStill) {
    TempDir dir;
    const std::string script = (dir / "s.txt").string();
    const std::string args =
        " --headless --pref policy=1 --pref Mode=0 --pref Level_Number=0 --pref CarID=0 --data " +
        std::string(CP_CONTENT_DIR) + " --script " + script;
    struct Case {
        const char* label;
        const char* lines;  // after the level is up (its route comes with the engine start)
        const char* message;
    };
    const Case cases[] = {
        {"no route", "state\ndrive 1\n", "FAIL line 7: drive: there is no active route"},
        {"paused",
         "press GamePlayManager.startEngine\nroute -18.5 0 206\nstate\ncall Manager.PauseGame true\ndrive "
         "5\n",
         "FAIL line 10: drive: game time stood still for a second (paused?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(
            script,
            std::string("frames 2\ncall Manager.PreLoadAssets\nframes 1\ncall Manager.StartGamePlayScreen\n"
                        "frames 2\n") +
                c.lines);
        const auto r = runGame(args);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        const auto s = stateLines(r.out);
        ASSERT_EQ(s.size(), 1u) << r.out;
        if (std::string(c.label) == "no route")
            EXPECT_TRUE(s[0]["route"].is_null());
        else
            EXPECT_GT(s[0]["route"].get<double>(), 100.0) << "metres along the roads to Central Parking";
    }
}

}  // namespace
