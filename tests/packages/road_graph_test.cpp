// The road graph: reading and checking its file, and the shortest route along its lanes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "packages/traffic/road_graph_json.h"
#include "packages/traffic/road_route.h"
#include "tests/engine/core_support.h"

namespace {

using json = nlohmann::json;
using engine::Vec3;
using traffic::RoadGraph;

// A one-way ring A(0,0) -> B(100,0) -> C(100,100) -> D(0,100) -> A with a one-way diagonal
// shortcut B -> D. Points are [x, y, z]; the ring lies on the ground.
json ring() {
    // The sides are 100 long and BD about 141.4. The tests name lanes and junctions by their place
    // in these lists (lanes[2] is CD, junctions[3] is D), so new ones belong at the end. DA has a
    // middle point so that lengths must be summed over segments.
    return json::parse(R"({
      "lanes": [
        {"id": "AB", "points": [[0, 0, 0], [100, 0, 0]]},
        {"id": "BC", "points": [[100, 0, 0], [100, 0, 100]]},
        {"id": "CD", "points": [[100, 0, 100], [0, 0, 100]]},
        {"id": "DA", "points": [[0, 0, 100], [0, 0, 50], [0, 0, 0]]},
        {"id": "BD", "points": [[100, 0, 0], [0, 0, 100]]}
      ],
      "junctions": [
        {"id": "A", "connections": [["DA", "AB"]]},
        {"id": "B", "connections": [["AB", "BC"], ["AB", "BD"]]},
        {"id": "C", "connections": [["BC", "CD"]]},
        {"id": "D", "connections": [["CD", "DA"], ["BD", "DA"]]}
      ],
      "entries": [{"name": "Corner", "lane": "BC", "position": [100, 0, 50]}]
    })");
}

// Reads and checks `j`; every problem on one line each.
std::string problems(const json& j, RoadGraph* out = nullptr) {
    RoadGraph g;
    std::vector<std::string> errors;
    // The check runs only on a graph that could be read; otherwise the reading errors are the
    // whole result.
    if (traffic::readRoadGraph(j, "city/road_graph.json", g, errors))
        traffic::checkRoadGraph(g, "city/road_graph.json", errors);
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    // Handed over last, and even when problems were found, so a caller that needs a sound graph
    // must look at the text too.
    if (out) *out = std::move(g);
    return all;
}

// Reads without checkRoadGraph, so a test can route over a graph that the check would refuse, such
// as one with an island lane.
RoadGraph load(const json& j) {
    RoadGraph g;
    std::vector<std::string> errors;
    traffic::readRoadGraph(j, "test.json", g, errors);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return g;
}

std::vector<std::string> laneIds(const RoadGraph& g, const traffic::RoadRoute& r) {
    std::vector<std::string> ids;
    for (int l : r.lanes) ids.push_back(g.lane(l).id);
    return ids;
}

TEST(RoadRoute, TakesTheShortestWayAndDrivesEveryLaneItsOwnWay) {
    const RoadGraph g = load(ring());
    struct Case {
        const char* label;
        Vec3 from, to;
        std::vector<std::string> lanes;
        float length;
    };
    const float diagonal = 100 * std::sqrt(2.f);
    // The first case snaps to x = 50 on AB and to the middle of DA, leaving out the 2 m and 3 m
    // sideways: 50 + 141.4 + 50 = 241.4, against 300 round by C. The third has 10 left on AB, then
    // BD, the whole of DA and 10 of AB again, so AB is listed twice. The last passes DA's middle
    // point: 30 + 50, then 40 on AB.
    const Case cases[] = {
        {"the shortcut beats the ring", {50, 0, 2}, {-3, 0, 50}, {"AB", "BD", "DA"}, 50 + diagonal + 50},
        {"ahead on the same lane", {10, 0, 0}, {90, 0, 0}, {"AB"}, 80},
        // A one-way lane is never driven backwards: the way back along AB goes round.
        {"behind on a one-way lane",
         {90, 0, 0},
         {10, 0, 0},
         {"AB", "BD", "DA", "AB"},
         10 + diagonal + 100 + 10},
        {"across a junction with a polyline", {0, 0, 80}, {40, 0, 0}, {"DA", "AB"}, 80 + 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto r = traffic::shortestRoute(g, c.from, c.to);
        ASSERT_TRUE(r.found);
        EXPECT_EQ(laneIds(g, r), c.lanes);
        EXPECT_NEAR(r.length, c.length, 1e-2f);
        // Asserted, because front() and back() below need a point to return.
        ASSERT_GE(r.points.size(), 2u);
        // The line starts and ends at the snapped places on the lanes, not at the points asked
        // for: from (50, 0, 2) it begins at (50, 0, 0).
        EXPECT_NEAR(glm::distance(r.points.front(), r.from.position), 0, 1e-4f);
        EXPECT_NEAR(glm::distance(r.points.back(), r.to.position), 0, 1e-4f);
    }
}

TEST(RoadRoute, NoPathWhenNoConnectionLeadsThere) {
    json j = ring();
    // An island lane far away: nothing enters or leaves it.
    j["lanes"].push_back({{"id", "EF"}, {"points", {{500, 0, 500}, {600, 0, 500}}}});
    const RoadGraph g = load(j);
    EXPECT_FALSE(traffic::shortestRoute(g, {50, 0, 0}, {550, 0, 500}).found);
    // Tried both ways, since lanes are one-way and one direction says nothing about the other.
    EXPECT_FALSE(traffic::shortestRoute(g, {550, 0, 500}, {50, 0, 0}).found);
    EXPECT_TRUE(traffic::shortestRoute(g, {510, 0, 500}, {590, 0, 500}).found) << "along the island itself";
    EXPECT_FALSE(traffic::shortestRoute(RoadGraph{}, {0, 0, 0}, {1, 0, 1}).found) << "an empty graph";
}

TEST(RoadGraphCheck, NamesTheFileAndThePlaceOfEveryFault) {
    struct Case {
        const char* label;
        std::function<void(json&)> change;
        std::vector<std::string> expect;
    };
    // Each change breaks a sound ring, and the expected texts give the list position of the fault.
    // In the first, junctions[3] is D and its connection 0 is CD to DA; without it CD has no way
    // out, while DA is still entered from BD.
    const Case cases[] = {
        {"a dead end",
         [](json& j) { j["junctions"][3]["connections"].erase(0); },
         {"city/road_graph.json.lanes[2] (\"CD\"): a dead end"}},
        {"a lane nothing enters",
         [](json& j) { j["junctions"][2]["connections"] = json::array(); },
         {"lanes[1] (\"BC\"): a dead end", "lanes[2] (\"CD\"): not connected"}},
        {"a loop a car can enter but never leave",
         [](json& j) {
             // These become lanes 5, 6 and 7. BE leads into EF and FE, which feed each other, so
             // no lane here is a dead end and only a search for a way back to AB finds the fault.
             // The braces make a JSON object because each inner pair starts with a string.
             j["lanes"].push_back({{"id", "BE"}, {"points", {{100, 0, 0}, {200, 0, 0}}}});
             j["lanes"].push_back({{"id", "EF"}, {"points", {{200, 0, 0}, {200, 0, 50}}}});
             j["lanes"].push_back({{"id", "FE"}, {"points", {{200, 0, 50}, {200, 0, 0}}}});
             j["junctions"][1]["connections"].push_back({"AB", "BE"});
             j["junctions"].push_back(
                 json::parse(R"({"id": "E", "connections": [["BE", "EF"], ["FE", "EF"]]})"));
             j["junctions"].push_back(json::parse(R"({"id": "F", "connections": [["EF", "FE"]]})"));
         },
         {"lanes[5] (\"BE\"): a car on it can never get back to city/road_graph.json.lanes[0] (\"AB\")",
          "lanes[7] (\"FE\"): a car on it can never get back"}},
        {"an unknown lane in a connection",
         [](json& j) {
             // B already has two connections, so this one is connections[2], and the unknown lane
             // is its second name, hence [1]. Two plain strings in braces make a JSON array, not
             // an object.
             j["junctions"][1]["connections"].push_back({"AB", "ZZ"});
         },
         {"city/road_graph.json.junctions[1].connections[2][1]: no lane \"ZZ\""}},
        {"a duplicate lane id",
         [](json& j) {
             // Appended as lanes[5]; the later lane is reported and the earlier holder of the id
             // is named.
             j["lanes"].push_back({{"id", "AB"}, {"points", {{0, 0, 0}, {1, 0, 0}}}});
         },
         {"city/road_graph.json.lanes[5].id: \"AB\" is already the id of lanes[0]"}},
        {"a lane of one point",
         [](json& j) { j["lanes"][0]["points"] = json::parse("[[0, 0, 0]]"); },
         {"city/road_graph.json.lanes[0].points: expected a list of at least 2 points"}},
        {"a bad point",
         [](json& j) {
             // Two numbers where three are needed; the lane still has two points, so only the
             // point itself is at fault.
             j["lanes"][1]["points"][1] = {100, 0};
         },
         {"city/road_graph.json.lanes[1].points[1]: expected a list of 3 numbers"}},
        {"an entry off its lane",
         [](json& j) {
             // BC runs along x = 100, so a point at x = 50 beside it is 50 m away, which is the
             // distance in the message.
             j["entries"][0]["position"] = {50, 0, 50};
         },
         {"city/road_graph.json.entries[0] (\"Corner\").position: 50.0 m away from lane \"BC\""}},
        {"an entry on an unknown lane",
         [](json& j) { j["entries"][0]["lane"] = "QQ"; },
         {"city/road_graph.json.entries[0].lane: no lane \"QQ\""}},
        {"no lanes at all", [](json& j) { j.erase("lanes"); }, {"city/road_graph.json.lanes: missing"}},
    };
    // The baseline for the cases below: with no problems here, what they report comes from their
    // own change.
    EXPECT_EQ(problems(ring()), "") << "the ring itself is sound";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new ring for each case, so changes do not add up and the list positions hold.
        json j = ring();
        c.change(j);
        const std::string all = problems(j);
        // Looks for parts of the text, so further problems caused by the same change do not fail a
        // case.
        for (const auto& want : c.expect)
            EXPECT_NE(all.find(want), std::string::npos) << want << " in:\n" << all;
    }
}

TEST(RoadGraphCheck, CheckContentRefusesAMapWhoseGraphHasADeadEnd) {
    coretest::TempDir dir;
    const auto root = dir / "content";
    json bad = ring();
    // The same cut as the dead end case above, now met through a template that names the graph by
    // its path under the content root.
    bad["junctions"][3]["connections"].erase(0);
    coretest::writeFile(root / "city/graph.json", bad.dump());
    coretest::writeFile(
        root / "templates/city.json",
        R"({"name": "City", "components": [{"type": "RoadNetwork", "fields": {"graph": "city/graph.json"}}]})");
    const auto run = coretest::runGame("--check-content --data " + root.string());
    EXPECT_NE(run.status, 0);
    // Both paths must show: the template that uses the graph, and the place of the fault inside
    // it.
    for (const char* want : {"templates/city.json", "city/graph.json.lanes[2] (\"CD\"): a dead end"})
        EXPECT_NE(run.err.find(want), std::string::npos) << want << " in:\n" << run.err;
}

// The generated city: sound, and every landmark reaches every other along the roads.
TEST(RoadGraphCheck, TheCityReachesEveryLandmarkFromEveryOther) {
    std::ifstream in(std::string(CP_CONTENT_DIR) + "/city/road_graph.json");
    ASSERT_TRUE(in) << "city/road_graph.json";
    std::stringstream text;
    text << in.rdbuf();
    RoadGraph g;
    // One call both checks the file and fills g for the routes below.
    EXPECT_EQ(problems(json::parse(text.str()), &g), "");
    // Guards the loops, which would pass without testing anything if there were no entries.
    ASSERT_GE(g.entries().size(), 8u);
    for (const auto& a : g.entries())
        for (const auto& b : g.entries()) {
            // Runs over ordered pairs, so both directions are tried; an entry paired with itself
            // is included.
            const auto r = traffic::shortestRoute(g, a.position, b.position);
            EXPECT_TRUE(r.found) << a.name << " to " << b.name;
            // The route ends on the lane it snapped to, so this also catches an entry placed
            // nearer to some other lane than to its own.
            EXPECT_EQ(r.to.lane, b.lane) << a.name << " to " << b.name;
            EXPECT_LT(r.length, 3000) << a.name << " to " << b.name;
        }
}

}  // namespace
