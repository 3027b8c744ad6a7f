// `state` lists the traffic cars near the player vehicle: none without a vehicle, and in a level
// the cars within 60 m, each with its pose, speed and how long it has stood.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "tests/engine/core_support.h"

namespace {

using coretest::runGame;
using coretest::stateLines;
using coretest::TempDir;
using coretest::writeFile;

TEST(TrafficNear, NoneWithoutAVehicleAndTheCarsWithinSixtyMetresInALevel) {
    TempDir dir;
    const std::string script = (dir / "s.txt").string();
    writeFile(script,
              "frames 2\nstate\ncall Manager.PreLoadAssets\nframes 1\ncall Manager.StartGamePlayScreen\n"
              "frames 2\npress GamePlayManager.startEngine\nwait 20\nstate\n");
    const auto r =
        runGame(" --headless --pref policy=1 --pref Mode=0 --pref Level_Number=0 --pref CarID=0 --data " +
                std::string(CP_CONTENT_DIR) + " --script " + script);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const auto s = stateLines(r.out);
    ASSERT_EQ(s.size(), 2u) << r.out;
    EXPECT_EQ(s[0]["trafficNear"], nlohmann::json::array()) << "the main menu has no player vehicle";

    const auto& near = s[1]["trafficNear"];
    ASSERT_TRUE(near.is_array());
    ASSERT_FALSE(near.empty()) << "level 1 starts in traffic";
    EXPECT_LE(near.size(), s[1]["traffic"].get<std::size_t>());
    const auto& v = s[1]["vehicle"]["position"];
    for (const auto& c : near) {
        const double dx = c["position"][0].get<double>() - v[0].get<double>();
        const double dz = c["position"][2].get<double>() - v[2].get<double>();
        EXPECT_LE(std::hypot(dx, dz), 60.0) << c;
        EXPECT_GE(c["heading"].get<double>(), 0.0) << c;
        EXPECT_LT(c["heading"].get<double>(), 360.0) << c;
        EXPECT_GE(c["speed"].get<double>(), 0.0) << c;
        // A moving car has not stood; a standing one counts its time.
        if (c["speed"].get<double>() >= 1.0) {
            EXPECT_EQ(c["still"].get<double>(), 0.0) << c;
        }
        EXPECT_LE(c["still"].get<double>(), 22.0) << c;
    }
}

}  // namespace
