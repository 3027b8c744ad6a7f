// The vehicle commands of the scenario runner on the test track, through the game binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/engine/core_support.h"

namespace {

using coretest::runGame;
using coretest::TempDir;
using coretest::writeFile;

// Scripts are run by the game in a process of its own, and the tests see only its exit status and
// its output. Each state line printed yields one entry here, in script order, so v[i] belongs to
// the script's state command i. An entry is null while there is no vehicle.
std::vector<nlohmann::json> vehicles(const std::string& out) {
    std::vector<nlohmann::json> v;
    for (const auto& state : coretest::stateLines(out)) v.push_back(state["vehicle"]);
    return v;
}

// The folder is a local, so the script file is there until the game has ended; the result returned
// does not need it.
coretest::RunResult runScript(const std::string& text) {
    TempDir tmp;
    writeFile(tmp / "s.txt", text);
    return runGame("--headless --pref policy=1 --script " + (tmp / "s.txt").string());
}

// Four state commands: before the spawn, right after it, after 3.5 s of W with D held for the last
// 1.5 s, and after 3 s of S.
const char* kDrive = R"(frames 2
scene test_track
state
spawn templates/vehicles/car_0.json 0 0 0 0
state
key W down
wait 2
key D down
wait 1
key Space down
wait 0.5
key Space up
key D up
state
key W up
key S down
wait 3
state
)";

TEST(TrackScript, TheSameScriptGivesTheSameVehicleStateEveryRun) {
    const auto a = runScript(kDrive);
    const auto b = runScript(kDrive);
    ASSERT_EQ(a.status, 0) << a.out << a.err;
    const auto va = vehicles(a.out);
    const auto vb = vehicles(b.out);
    ASSERT_EQ(va.size(), 4u);
    // Compared exactly, with no tolerance, so any drift between two runs shows. The last state is
    // tested only here.
    EXPECT_EQ(va, vb);
    EXPECT_TRUE(va[0].is_null()) << "no vehicle before the spawn";
    EXPECT_EQ(va[1]["kind"], "car");
    EXPECT_EQ(va[1]["position"], nlohmann::json::parse("[0.0, 0.0, 0.0]"));
    EXPECT_EQ(va[1].size(), 4u) << "kind, position, heading, speed";
    EXPECT_GT(va[2]["speed"].get<double>(), 30.0);
    EXPECT_GT(va[2]["heading"].get<double>(), 20.0);
}

TEST(TrackScript, TeleportPlacesTheVehicleInAZoneOrAtAPointAndFailsWithoutOne) {
    const auto r = runScript(R"(frames 2
scene test_track
spawn templates/vehicles/truck_0.json 0 0 0 90
teleport Finish
frames 2
expect field ZoneCounter.entered 1
state
teleport 10 0 -20
frames 1
state
teleport 10 0 -40 200
frames 1
state
teleport ReFuel 1
)");
    // The failure is intended: with one ReFuel zone, index 1 is past the end. The one pass counted
    // below is the expect command.
    EXPECT_EQ(r.status, 1);
    const auto v = vehicles(r.out);
    ASSERT_EQ(v.size(), 3u) << r.out;
    EXPECT_EQ(v[0]["kind"], "truck");
    EXPECT_NEAR(v[0]["position"][0].get<double>(), 50.0, 0.01);
    EXPECT_NEAR(v[0]["position"][2].get<double>(), 118.0, 0.01);
    // A teleport without a fourth number leaves the spawn heading of 90; the third one gives 200.
    EXPECT_NEAR(v[0]["heading"].get<double>(), 90.0, 0.01) << "keeps its heading";
    EXPECT_NEAR(v[1]["position"][0].get<double>(), 10.0, 0.01);
    EXPECT_LT(v[1]["speed"].get<double>(), 5.0);
    EXPECT_NEAR(v[2]["heading"].get<double>(), 200.0, 0.01) << "turned as asked";
    EXPECT_NEAR(v[2]["position"][2].get<double>(), -40.0, 0.01);
    EXPECT_NE(r.out.find("1 live, active zone(s) named ReFuel, no zone 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 passed, 1 failed"), std::string::npos) << r.out;
}

TEST(TrackScript, SpawnRefusesWhatIsNotAVehicle) {
    const auto r = runScript(
        "frames 2\nscene test_track\nspawn templates/cameras/simple_cam.json 0 0 0\n"
        "spawn templates/vehicles/nothing.json 0 0 0\n");
    // Both spawns are refused, but only the camera's message is looked for below.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("has no vehicle controller"), std::string::npos) << r.out;
}

}  // namespace
