/*
 * Reads a road graph from JSON and checks that cars can drive it, collecting messages instead of
 * stopping at the first fault. readRoadGraph() judges the form of the file and fills the graph
 * through GraphReader, which keeps going past bad items and so may leave a partly filled graph
 * behind. checkRoadGraph() works on the finished graph: whether lanes lead on, whether they all
 * hang together, and whether entries lie on their lanes. The two are separate calls, and both
 * append to the caller's error list.
 */
#include "packages/traffic/road_graph_json.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

namespace traffic {

namespace {

using json = nlohmann::json;

// Reads one section of the file, naming every place it finds wrong.
class GraphReader {
  public:
    GraphReader(const std::string& file, RoadGraph& out, std::vector<std::string>& errors)
        : file_(file), out_(out), errors_(errors) {}

    // Unknown keys are reported without stopping the read, so a misspelt section shows up both as
    // unknown and as missing.
    void read(const json& j) {
        if (!j.is_object())
            return fail("", "expected an object with \"lanes\", \"junctions\" and \"entries\"");
        for (auto& [k, _] : j.items())
            if (k != "lanes" && k != "junctions" && k != "entries")
                fail("", fmt::format("unknown key \"{}\"", k));
        // Lanes come first because junctions and entries name them by id, and laneRef() finds only
        // ids already read.
        readList(j, "lanes", [this](const json& e, const std::string& at) { readLane(e, at); });
        readList(j, "junctions", [this](const json& e, const std::string& at) { readJunction(e, at); });
        readList(j, "entries", [this](const json& e, const std::string& at) { readEntry(e, at); });
    }

  private:
    // `at` is the path inside the file, starting with a dot: "city.json" and ".lanes[2].points[0]"
    // give "city.json.lanes[2].points[0]: expected a list of 3 numbers".
    void fail(const std::string& at, const std::string& what) {
        errors_.push_back(fmt::format("{}{}: {}", file_, at, what));
    }

    template <class F>
    void readList(const json& j, const char* key, F each) {
        const std::string at = std::string(".") + key;
        // Has to come before the lookup: operator[] on a const json object must not be given an
        // absent key.
        if (!j.contains(key)) return fail(at, "missing");
        const json& list = j[key];
        if (!list.is_array()) return fail(at, "expected a list");
        // An item that is no object is reported and skipped, and the ones after it are still read.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string place = fmt::format("{}[{}]", at, i);
            if (!list[i].is_object())
                fail(place, "expected an object");
            else
                each(list[i], place);
        }
    }

    bool text(const json& e, const char* key, const std::string& at, std::string& out) {
        if (!e.contains(key) || !e[key].is_string()) {
            fail(at + "." + key, "expected a text");
            return false;
        }
        out = e[key].get<std::string>();
        return true;
    }

    // When a later coordinate is out of range the earlier ones are already written to `out`;
    // readLane() drops such a point.
    bool point(const json& p, const std::string& at, engine::Vec3& out) {
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
            fail(at, "expected a list of 3 numbers");
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            // Past a float's range the point would lie at infinity, and every length through it too.
            const double v = p[static_cast<std::size_t>(i)].get<double>();
            if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
                fail(fmt::format("{}[{}]", at, i), fmt::format("{} is not a finite coordinate", v));
                return false;
            }
            out[i] = static_cast<float>(v);
        }
        return true;
    }

    void number(const json& e, const char* key, const std::string& at, float& out) {
        // An absent key is no error and leaves the caller's default, such as 50 km/h for a lane's
        // speed.
        if (!e.contains(key)) return;
        // A value of the wrong type becomes 0 and so fails the same test as zero and negative
        // numbers. The upper bound keeps a value like 1e39 from overflowing the float.
        const double v = e[key].is_number() ? e[key].get<double>() : 0;
        if (!(v > 0) || v > std::numeric_limits<float>::max())
            return fail(at + "." + key, "expected a positive number");
        out = static_cast<float>(v);
    }

    // The lane goes into the graph even when parts of it were reported, so junctions and entries
    // that name it do not raise further "no lane" messages.
    void readLane(const json& e, const std::string& at) {
        Lane lane;
        const bool named = text(e, "id", at, lane.id);
        if (named && lanesById_.count(lane.id))
            fail(at + ".id",
                 fmt::format("\"{}\" is already the id of lanes[{}]", lane.id, lanesById_[lane.id]));
        number(e, "speed", at, lane.speed);
        number(e, "width", at, lane.width);
        bool whole = false;  // every point read
        if (!e.contains("points") || !e["points"].is_array() || e["points"].size() < 2) {
            fail(at + ".points", "expected a list of at least 2 points");
        } else {
            for (std::size_t i = 0; i < e["points"].size(); ++i) {
                engine::Vec3 p;
                if (point(e["points"][i], fmt::format("{}.points[{}]", at, i), p)) lane.points.push_back(p);
            }
            // The length is judged only if no point was dropped; otherwise a bad point could bring
            // a second, misleading message about length.
            whole = lane.points.size() == e["points"].size();
        }
        const int index = out_.addLane(std::move(lane));
        // A car on a lane of no length (or one the floats cannot measure) never gets anywhere.
        const float length = out_.lane(index).length;
        if (whole && !(length > 0 && std::isfinite(length)))
            fail(at + ".points", length > 0 ? "the lane is too long to measure" : "the lane has zero length");
        // The id is read back from the graph because `lane` has been moved from. Under a duplicate
        // id the first lane keeps the name, and later references lead to it.
        if (named && !lanesById_.count(out_.lane(index).id)) lanesById_[out_.lane(index).id] = index;
    }

    // Gives the lane's index in the graph, or -1 after reporting why there is none.
    int laneRef(const json& v, const std::string& at) {
        if (!v.is_string()) {
            fail(at, "expected a lane id");
            return -1;
        }
        const auto it = lanesById_.find(v.get<std::string>());
        if (it == lanesById_.end()) {
            fail(at, fmt::format("no lane \"{}\"", v.get<std::string>()));
            return -1;
        }
        return it->second;
    }

    void readJunction(const json& e, const std::string& at) {
        Junction junction;
        text(e, "id", at, junction.id);
        if (e.contains("position")) point(e["position"], at + ".position", junction.position);
        // Added before its connections are read, since connect() needs the junction's index.
        const int index = out_.addJunction(std::move(junction));
        if (!e.contains("connections") || !e["connections"].is_array())
            return fail(at + ".connections", "expected a list of [from, to] lane id pairs");
        const json& list = e["connections"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string place = fmt::format("{}.connections[{}]", at, i);
            if (!list[i].is_array() || list[i].size() != 2) {
                fail(place, "expected [from lane id, to lane id]");
                continue;
            }
            // Both ends are looked up before either is tested, so a pair with two wrong ids gets
            // two messages.
            const int from = laneRef(list[i][0], place + "[0]"), to = laneRef(list[i][1], place + "[1]");
            if (from >= 0 && to >= 0) out_.connect(index, from, to);
        }
    }

    void readEntry(const json& e, const std::string& at) {
        EntryPoint entry;
        text(e, "name", at, entry.name);
        if (e.contains("lane"))
            entry.lane = laneRef(e["lane"], at + ".lane");
        else
            fail(at + ".lane", "expected a lane id");
        if (e.contains("position"))
            point(e["position"], at + ".position", entry.position);
        else
            fail(at + ".position", "expected a list of 3 numbers");
        // Stored even without a valid lane; its lane is then -1, which checkRoadGraph() passes
        // over.
        out_.addEntry(std::move(entry));
    }

    // References to the caller's objects, so a reader must not outlive them; readRoadGraph() uses
    // one as a temporary within a single statement.
    const std::string& file_;
    RoadGraph& out_;
    std::vector<std::string>& errors_;
    // Lane id to index in the graph, filled by readLane() and searched by laneRef().
    std::map<std::string, int, std::less<>> lanesById_;
};

// Lanes reached from `start` following `next` (forward) or `previous` (backward).
std::vector<bool> reached(const RoadGraph& g, int start, bool forward) {
    std::vector<bool> seen(g.lanes().size(), false);
    std::vector<int> open{start};
    seen[static_cast<std::size_t>(start)] = true;
    while (!open.empty()) {
        const int l = open.back();
        open.pop_back();
        for (int n : forward ? g.lane(l).next : g.lane(l).previous)
            if (!seen[static_cast<std::size_t>(n)]) {
                // Marked when pushed, not when popped, so a lane enters the stack once and loops
                // in the road network come to an end.
                seen[static_cast<std::size_t>(n)] = true;
                open.push_back(n);
            }
    }
    return seen;
}

}  // namespace

bool readRoadGraph(const nlohmann::json& j, const std::string& file, RoadGraph& out,
                   std::vector<std::string>& errors) {
    // The list may already hold messages from earlier work, so success means that this read added
    // none.
    const std::size_t before = errors.size();
    GraphReader(file, out, errors).read(j);
    return errors.size() == before;
}

void checkRoadGraph(const RoadGraph& g, const std::string& file, std::vector<std::string>& errors) {
    const auto& lanes = g.lanes();
    auto lane = [&](std::size_t i) { return fmt::format("{}.lanes[{}] (\"{}\")", file, i, lanes[i].id); };
    if (lanes.empty()) {
        errors.push_back(file + ".lanes: no lanes");
        // The flood fill below starts at lane 0, which must exist.
        return;
    }
    bool ends = true;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        if (lanes[i].next.empty()) {
            errors.push_back(lane(i) + ": a dead end: no junction connection leaves it");
            ends = false;
        }
        if (lanes[i].previous.empty()) {
            errors.push_back(lane(i) + ": not connected: no junction connection enters it");
            ends = false;
        }
    }
    // Dead ends already say what is wrong; past them, look for parts a car can enter but never leave.
    if (ends) {
        // Two fills from lane 0 are enough: if it reaches every lane and every lane reaches it,
        // any lane leads to any other by way of lane 0. With 0 and 1 linked both ways and 1 also
        // leading to a loop of 2 and 3, those two are ahead but not behind, so a car entering the
        // loop is stuck there.
        const auto ahead = reached(g, 0, true), behind = reached(g, 0, false);
        for (std::size_t i = 1; i < lanes.size(); ++i) {
            // A lane failing both ways gets only this first message.
            if (!ahead[i])
                errors.push_back(lane(i) + ": cannot be reached from " + lane(0));
            else if (!behind[i])
                errors.push_back(lane(i) + ": a car on it can never get back to " + lane(0));
        }
    }
    for (std::size_t i = 0; i < g.entries().size(); ++i) {
        const EntryPoint& e = g.entries()[i];
        if (e.lane < 0) continue;  // an unknown lane is reported by the reader
        const LanePoint p = g.nearestOn(e.lane, e.position);
        // Half the lane's width either side of its line: 1.75 m for the default 3.5 m. The
        // distance ignores height, so an entry well above or below its lane still passes.
        const float tolerance = g.lane(e.lane).width * 0.5f;
        if (p.distance > tolerance)
            errors.push_back(fmt::format("{}.entries[{}] (\"{}\").position: {:.1f} m away from lane \"{}\"",
                                         file, i, e.name, p.distance, g.lane(e.lane).id));
    }
}

}  // namespace traffic
