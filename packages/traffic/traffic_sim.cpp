#include "packages/traffic/traffic_sim.h"

#include <algorithm>
#include <cmath>

namespace traffic {

namespace {

constexpr float kComfortBrake = 2.5f;  // m/s^2 when slowing for a turn ahead
constexpr float kHardBrake = 8.f;      // m/s^2 at most, when something cuts in
constexpr float kSample = 1.f;         // metres between the path points checked ahead
constexpr float kSideMargin = 0.3f;    // metres beside a car's own width that its path needs
constexpr float kSettleTime = 1.f;     // seconds to glide back onto the lane
constexpr float kStill = 1.f / 3.6f;   // m/s: below 1 km/h a car stands
constexpr float kLateral = 2.5f;       // m/s sideways when going round
constexpr float kPassSpeed = 6.f;      // m/s, about, while going round
constexpr float kOncoming = 14.f;      // m/s an oncoming car may come at
constexpr float kLongest = 3.1f;       // half length of the longest car there is
constexpr float kSirenMoving = 2.f;    // m/s: a siren car slower than this holds no junction
constexpr float kRoadHalfWidth = 9.f;  // metres either side of a siren car's line that count as its road
constexpr float kKerbRoom = 0.15f;     // metres a car pulled over keeps from its lane's edge

engine::Vec3 leftOf(engine::Vec3 f) {
    return {-f.z, 0, f.x};
}

// Whether a box at `p` heading `of` reaches into the strip `gap` metres to the left of `me`
// (its width, plus a margin), from `behind` metres behind it to `ahead` metres ahead.
bool inSideStrip(const SimCar& me, float gap, float ahead, float behind, engine::Vec3 p, engine::Vec3 of,
                 CarSize s) {
    const engine::Vec3 f = me.forward, left = leftOf(f);
    const engine::Vec3 d = p - me.position;
    const float along = d.x * f.x + d.z * f.z, across = d.x * left.x + d.z * left.z;
    // The other box's reach across our heading and along it.
    const float wide = s.halfLength * std::abs(glm::dot(of, left)) + s.halfWidth * std::abs(glm::dot(of, f));
    const float longways =
        s.halfLength * std::abs(glm::dot(of, f)) + s.halfWidth * std::abs(glm::dot(of, left));
    return std::abs(across - gap) < wide + me.size.halfWidth + kSideMargin && along > -behind - longways &&
           along < ahead + longways;
}

engine::Vec3 flatDir(engine::Vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : engine::Vec3(0, 0, 1);
}

// Whether ground point `p` lies in the box of a car at `c` facing `f`, widened by `side`.
bool inside(engine::Vec3 p, engine::Vec3 c, engine::Vec3 f, CarSize s, float side) {
    const engine::Vec2 d(p.x - c.x, p.z - c.z);
    const float ahead = d.x * f.x + d.y * f.z;
    const float across = d.x * f.z - d.y * f.x;
    return std::abs(ahead) <= s.halfLength && std::abs(across) <= s.halfWidth + side;
}

}  // namespace

TrafficSim::TrafficSim(std::shared_ptr<const RoadGraph> graph, std::uint32_t seed, Settings settings)
    : graph_(std::move(graph)), connectors_(*graph_), settings_(settings), rng_(seed ? seed : 1) {
    const auto lanes = graph_->lanes().size();
    byLane_.resize(lanes);
    byJunction_.resize(graph_->junctions().size());
    laneStart_.assign(lanes, -1);
    laneEnd_.assign(lanes, -1);
    for (int k = 0; k < connectors_.size(); ++k) {
        const Connector& c = connectors_.at(k);
        laneEnd_[static_cast<std::size_t>(c.from)] = c.junction;
        laneStart_[static_cast<std::size_t>(c.to)] = c.junction;
    }
    // The lane beside each one on its left: a parallel lane a lane's width away at its middle.
    // Of those, a lane running the same way for most of the way is the one to change into; on
    // the right only that one is looked for. The first match wins on each count.
    beside_.assign(lanes, -1);
    besideGap_.assign(lanes, 0.f);
    besideOncoming_.assign(lanes, false);
    sameLeft_.assign(lanes, -1);
    sameRight_.assign(lanes, -1);
    sameLeftGap_.assign(lanes, 0.f);
    sameRightGap_.assign(lanes, 0.f);
    for (int i = 0; i < static_cast<int>(lanes); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const Lane& l = graph_->lane(i);
        const engine::Vec3 m = graph_->pointAt(i, l.length / 2), f = graph_->directionAt(i, l.length / 2);
        // Side by side for most of the way, not just where they touch.
        auto alongside = [&](int k) {
            return std::abs(graph_->lane(k).length - l.length) <= 0.25f * l.length;
        };
        const engine::Vec3 left = m + leftOf(f) * l.width;
        for (int k = 0; k < static_cast<int>(lanes) && (beside_[at] < 0 || sameLeft_[at] < 0); ++k) {
            if (k == i) continue;
            const LanePoint q = graph_->nearestOn(k, left);
            const float across = glm::dot(q.position - m, leftOf(f));
            const float facing = glm::dot(graph_->directionAt(k, q.along), f);
            if (q.distance > 0.4f * l.width || std::abs(facing) < 0.95f || across < 0.5f * l.width) continue;
            if (beside_[at] < 0) {
                beside_[at] = k;
                besideGap_[at] = across;
                besideOncoming_[at] = facing < 0;
            }
            if (sameLeft_[at] < 0 && facing >= 0.95f && alongside(k)) {
                sameLeft_[at] = k;
                sameLeftGap_[at] = across;
            }
        }
        const engine::Vec3 right = m + leftOf(f) * -l.width;
        for (int k = 0; k < static_cast<int>(lanes); ++k) {
            if (k == i) continue;
            const LanePoint q = graph_->nearestOn(k, right);
            const float across = glm::dot(q.position - m, leftOf(f));
            const float facing = glm::dot(graph_->directionAt(k, q.along), f);
            if (q.distance > 0.4f * l.width || facing < 0.95f || -across < 0.5f * l.width || !alongside(k))
                continue;
            sameRight_[at] = k;
            sameRightGap_[at] = across;
            break;
        }
    }
}

std::uint32_t TrafficSim::random() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_;
}

int TrafficSim::addCar(CarSize size, int lane, float along) {
    cars_.push_back({});
    cars_.back().size = size;
    seen_.push_back(0);
    const int i = static_cast<int>(cars_.size()) - 1;
    place(i, lane, along);
    return i;
}

void TrafficSim::place(int i, int lane, float along) {
    dropRequest(i);
    SimCar& c = cars_[static_cast<std::size_t>(i)];
    c.lane = lane;
    c.conn = -1;
    c.along = std::clamp(along, 0.f, graph_->lane(lane).length);
    c.speed = 0;
    c.still = 0;
    c.held = c.blocked = 0;
    c.offset = c.offsetTarget = 0;
    c.returnAlong = -1;
    c.yielding = false;
    c.released = false;
    c.settle = 0;
    c.changeWait = 0;
    chooseNext(c);
    pose(c);
}

void TrafficSim::setPace(int i, float share) {
    cars_[static_cast<std::size_t>(i)].pace = std::clamp(share, 0.3f, 1.2f);
}

void TrafficSim::chooseNext(SimCar& c) {
    c.wantLane = -1;
    c.next = pickNext(c.lane);
    const auto l = static_cast<std::size_t>(c.lane);
    if (sameLeft_[l] < 0 && sameRight_[l] < 0) return;
    // Now and then the turn of a lane beside: left or right, at random, when it has one of its
    // own (one this lane has too needs no change).
    const int beside = random() % 2 ? sameLeft_[l] : sameRight_[l];
    if (beside < 0 || random() % 3 != 0) return;
    const int n = pickNext(beside);
    const auto& own = graph_->lane(c.lane).next;
    if (n < 0 || std::find(own.begin(), own.end(), n) != own.end()) return;
    c.next = n;
    c.wantLane = beside;
}

void TrafficSim::release(int i) {
    dropRequest(i);
    SimCar& c = cars_[static_cast<std::size_t>(i)];
    c.released = true;
    c.speed = 0;
}

void TrafficSim::setPose(int i, engine::Vec3 position, engine::Vec3 forward) {
    SimCar& c = cars_[static_cast<std::size_t>(i)];
    c.position = position;
    c.forward = flatDir(forward);
}

void TrafficSim::settle(int i) {
    SimCar& c = cars_[static_cast<std::size_t>(i)];
    const engine::Vec3 from = c.position, fromForward = c.forward;
    const LanePoint p = graph_->nearest(c.position);
    if (p.lane < 0) return;
    // Back short of the stop line if it was pushed past it: a nose left in the junction would
    // stand in the way of cars crossing (and of the player), waiting for them in turn.
    const Lane& lane = graph_->lane(p.lane);
    const float last = lane.next.empty() ? lane.length : lane.length - c.size.halfLength - 0.3f;
    place(i, p.lane, std::min(p.along, std::max(0.f, last)));
    c.settleFrom = from;
    c.settleFromForward = fromForward;
    c.settle = kSettleTime;
    pose(c);
}

int TrafficSim::pickNext(int lane, int avoid) {
    const auto& next = graph_->lane(lane).next;
    if (next.empty()) return -1;
    // Turning back is for dead ends only (and for a car whose only other way is blocked).
    auto onward = [&](int n) {
        const int k = connectors_.find(lane, n);
        return k >= 0 && !connectors_.at(k).uTurn && n != avoid;
    };
    const auto ways = static_cast<std::uint32_t>(std::count_if(next.begin(), next.end(), onward));
    if (ways == 0) {
        if (avoid < 0) return next[random() % next.size()];
        for (int n : next)
            if (n != avoid) return n;
        return avoid;
    }
    std::uint32_t pick = random() % ways;
    for (int n : next)
        if (onward(n) && pick-- == 0) return n;
    return next.front();
}

void TrafficSim::pose(SimCar& c) const {
    engine::Vec3 p, f;
    if (c.conn >= 0) {
        const Connector& k = connectors_.at(c.conn);
        p = k.pointAt(c.along);
        f = k.directionAt(c.along);
    } else {
        p = graph_->pointAt(c.lane, c.along);
        f = graph_->directionAt(c.lane, c.along);
    }
    if (c.conn < 0 && (c.offset != 0 || c.offsetTarget != 0)) {
        p += leftOf(f) * c.offset;
        // Heading into the sideways move, straight again once there.
        if (c.offset != c.offsetTarget)
            f = flatDir(f + leftOf(f) * ((c.offsetTarget > c.offset ? kLateral : -kLateral) /
                                         std::max(c.speed, 2.f)));
    }
    if (c.settle > 0) {
        const float t = 1 - c.settle / kSettleTime;
        p = glm::mix(c.settleFrom, p, t);
        f = flatDir(glm::mix(c.settleFromForward, f, t));
    }
    c.position = p;
    c.forward = f;
}

void TrafficSim::dropRequest(int i) {
    if (i < 0 || i >= static_cast<int>(cars_.size())) return;
    requests_.erase(
        std::remove_if(requests_.begin(), requests_.end(), [i](const Request& r) { return r.car == i; }),
        requests_.end());
    cars_[static_cast<std::size_t>(i)].holds = -1;
}

bool TrafficSim::hasRoom(const SimCar& me, int lane, bool& clearing) const {
    constexpr float kDrivingOff = 2.f;  // m/s
    const float need = 2 * me.size.halfLength + settings_.gap + 1.f;
    bool room = true;
    clearing = true;
    for (int i : byLane_[static_cast<std::size_t>(lane)]) {
        const SimCar& o = cars_[static_cast<std::size_t>(i)];
        if (&o == &me) continue;
        // A car going round in the lane as its oncoming traffic drives towards the lane's
        // start: nobody turns in meanwhile, nose to nose with it.
        if (o.conn < 0 && o.lane != lane && goesRoundIn(o, lane)) {
            clearing = false;
            return false;
        }
        const bool onIt =
            (o.conn < 0 && o.lane == lane) || (o.conn >= 0 && connectors_.at(o.conn).to == lane);
        if (!onIt) continue;
        const float rear = o.conn >= 0 ? -connectors_.at(o.conn).length + o.along : o.along;
        if (rear - o.size.halfLength < need) {
            room = false;
            clearing = clearing && o.speed > kDrivingOff;
        }
    }
    if (bodyOnStart(me, lane, need, false)) {
        clearing = false;
        return false;
    }
    return room;
}

bool TrafficSim::bodyOnStart(const SimCar& me, int lane, float length, bool heldCars) const {
    // Points along the lane's first metres, against the boxes of what is not following lanes
    // (and, if asked, of cars on the lane held up by something standing).
    const float side = me.size.halfWidth + kSideMargin;
    const float to = std::min(length, graph_->lane(lane).length);
    for (float s = 0; s <= to; s += kSample) {
        const engine::Vec3 p = graph_->pointAt(lane, s);
        for (const Obstacle& ob : obstacles_)
            if (inside(p, ob.position, ob.forward, ob.size, side)) return true;
        for (int i : loose_) {
            const SimCar& o = cars_[static_cast<std::size_t>(i)];
            if (&o != &me && inside(p, o.position, o.forward, o.size, side)) return true;
        }
    }
    if (!heldCars) return false;
    for (int i : byLane_[static_cast<std::size_t>(lane)]) {
        const SimCar& o = cars_[static_cast<std::size_t>(i)];
        if (&o != &me && o.conn < 0 && o.lane == lane && o.held > 0.5f &&
            o.along - o.size.halfLength < length)
            return true;
    }
    return false;
}

bool TrafficSim::standsAtStart(const SimCar& me, int lane) const {
    return bodyOnStart(me, lane, 2 * me.size.halfLength + settings_.gap + 1.f, true);
}

void TrafficSim::indexCars() {
    for (auto& l : byLane_) l.clear();
    for (auto& j : byJunction_) j.clear();
    loose_.clear();
    for (int i = 0; i < static_cast<int>(cars_.size()); ++i) {
        const SimCar& c = cars_[static_cast<std::size_t>(i)];
        if (c.released || c.settle > 0) {
            loose_.push_back(i);
            continue;
        }
        if (c.conn >= 0) {
            const Connector& k = connectors_.at(c.conn);
            byLane_[static_cast<std::size_t>(k.from)].push_back(i);
            if (k.to != k.from) byLane_[static_cast<std::size_t>(k.to)].push_back(i);
            byJunction_[static_cast<std::size_t>(k.junction)].push_back(i);
            continue;
        }
        const auto lane = static_cast<std::size_t>(c.lane);
        byLane_[lane].push_back(i);
        if ((c.offset != 0 || c.offsetTarget != 0) && beside_[lane] >= 0)
            byLane_[static_cast<std::size_t>(beside_[lane])].push_back(i);
        if ((c.offset < 0 || c.offsetTarget < 0) && sameRight_[lane] >= 0)
            byLane_[static_cast<std::size_t>(sameRight_[lane])].push_back(i);
        // A car at a stop line or just past a junction reaches into it.
        const float reach = c.size.halfLength + 3.f;
        if (laneEnd_[lane] >= 0 && c.along > graph_->lane(c.lane).length - reach)
            byJunction_[static_cast<std::size_t>(laneEnd_[lane])].push_back(i);
        if (laneStart_[lane] >= 0 && c.along < reach && laneStart_[lane] != laneEnd_[lane])
            byJunction_[static_cast<std::size_t>(laneStart_[lane])].push_back(i);
    }
}

void TrafficSim::updateRequests(float dt) {
    constexpr float kPatience = 4.f;  // seconds a car lets later ones through gaps in its way
    // Crossings end once the car's tail has left the junction.
    for (std::size_t r = 0; r < requests_.size();) {
        const Request& q = requests_[r];
        const SimCar& c = cars_[static_cast<std::size_t>(q.car)];
        const bool done = q.granted && c.conn < 0 && c.lane == connectors_.at(q.conn).to &&
                          c.along >= c.size.halfLength + 0.5f;
        if (done) {
            cars_[static_cast<std::size_t>(q.car)].holds = -1;
            requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(r));
        } else {
            ++r;
        }
    }
    // A crossing granted to a car still coming up to it is given back (the car keeps its place
    // in turn) once the lane after fills up to its start, or the player (or a loose car) comes
    // onto its curve, while the car can still stop at the line: else it would drive in and
    // stand inside the junction, in everyone's way, the player's too.
    for (Request& q : requests_) {
        SimCar& c = cars_[static_cast<std::size_t>(q.car)];
        if (!q.granted || c.conn >= 0 || c.lane != connectors_.at(q.conn).from) continue;
        const float room = graph_->lane(c.lane).length - c.along - c.size.halfLength - 0.3f;
        if (room < c.speed * c.speed / (2 * settings_.brake) + 0.5f) continue;
        bool clearing = false;
        const bool onward = hasRoom(c, connectors_.at(q.conn).to, clearing) || clearing;
        if (onward && !(bodyNear(q.conn) && onCurve(q.car, q.conn) == Curve::Barred)) continue;
        q.granted = false;
        c.holds = -1;
    }
    // Only the first car at a stop line asks, and a car that is no longer first (one going
    // round pulled in ahead of it) gives its place up: a car may never wait on a claim of the
    // car queued behind it.
    for (std::size_t r = 0; r < requests_.size();) {
        const SimCar& c = cars_[static_cast<std::size_t>(requests_[r].car)];
        if (c.conn < 0 && !leads(requests_[r].car)) {
            cars_[static_cast<std::size_t>(requests_[r].car)].holds = -1;
            requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(r));
        } else {
            ++r;
        }
    }
    // Ask when the end of the lane comes within braking reach.
    for (int i = 0; i < static_cast<int>(cars_.size()); ++i) {
        SimCar& c = cars_[static_cast<std::size_t>(i)];
        if (c.released || c.settle > 0 || c.conn >= 0 || c.next < 0 || c.holds >= 0) continue;
        const int k = connectors_.find(c.lane, c.next);
        if (k < 0) continue;
        const float toEnd = graph_->lane(c.lane).length - c.along;
        if (toEnd > c.speed * c.speed / (2 * kComfortBrake) + 8.f + c.size.halfLength) continue;
        if (std::any_of(requests_.begin(), requests_.end(), [i](const Request& r) { return r.car == i; }))
            continue;
        if (!leads(i)) continue;
        requests_.push_back({i, k, nextTicket_++, false, false, false, false, 0.f});
    }
    // First come, first served, past anyone whose way does not come near. A request is ready
    // when the lane after has room and no body stands on the curve; only a ready one makes
    // later ones wait, and a granted one's way was clear when it was given, so every wait
    // ends at a car that is moving through: no ring of cars can wait on each other.
    for (std::size_t r = 0; r < requests_.size(); ++r) {
        Request& q = requests_[r];
        if (q.granted) continue;
        SimCar& c = cars_[static_cast<std::size_t>(q.car)];
        bool clearing = false;
        const bool room = hasRoom(c, connectors_.at(q.conn).to, clearing);
        const Curve curve = onCurve(q.car, q.conn);
        q.barred = curve == Curve::Barred;
        q.ready = room && curve == Curve::Clear;
        // Waiting a while only for cars to drive on (through the junction, or off the start of
        // the lane after it), it keeps its place: later ones that come near its way are no
        // longer let in past it in the gaps, else a car at a busy crossing can miss every gap
        // for good. Cars driving on leave, so this wait ends too.
        q.waited += dt;
        q.passing = !q.ready && q.waited > kPatience && (room || clearing) && curve != Curve::Barred &&
                    curve != Curve::Standing && !sirenHolds(c, connectors_.at(q.conn).junction);
        if (!q.ready) continue;
        const int junction = connectors_.at(q.conn).junction;
        // Not granted while a siren comes up to the junction; not ready either, so that nobody
        // waits on this request meanwhile.
        if (sirenHolds(c, junction)) {
            q.ready = false;
            continue;
        }
        bool clear = true;
        for (std::size_t o = 0; o < requests_.size() && clear; ++o) {
            const Request& other = requests_[o];
            if (o == r || connectors_.at(other.conn).junction != junction) continue;
            const bool waitsOn = other.granted || (o < r && (other.ready || other.passing));
            if (waitsOn && connectors_.conflict(q.conn, other.conn)) clear = false;
        }
        if (clear) {
            q.granted = true;
            c.holds = q.conn;
        }
    }
}

bool TrafficSim::leads(int index) const {
    const SimCar& me = cars_[static_cast<std::size_t>(index)];
    for (int i : byLane_[static_cast<std::size_t>(me.lane)]) {
        const SimCar& o = cars_[static_cast<std::size_t>(i)];
        if (i != index && o.conn < 0 && o.lane == me.lane && o.along > me.along) return false;
    }
    return true;
}

bool TrafficSim::bodyNear(int conn) const {
    const Connector& k = connectors_.at(conn);
    const engine::Vec3 mid = (k.control[0] + k.control[3]) * 0.5f;
    const float reach = k.length / 2 + 2 * kLongest + 2.f;
    auto near = [&](engine::Vec3 p) {
        return (p.x - mid.x) * (p.x - mid.x) + (p.z - mid.z) * (p.z - mid.z) < reach * reach;
    };
    for (const Obstacle& o : obstacles_)
        if (near(o.position)) return true;
    for (int i : loose_)
        if (near(cars_[static_cast<std::size_t>(i)].position)) return true;
    return false;
}

TrafficSim::Curve TrafficSim::onCurve(int index, int conn) const {
    const SimCar& me = cars_[static_cast<std::size_t>(index)];
    const Connector& k = connectors_.at(conn);
    const float side = me.size.halfWidth + kSideMargin;
    // Cars waiting at the other stop lines are left to the crossing rule (their curves'
    // conflicts cover where they stand); what is on a curve, just past one, or loose counts.
    auto near = [&](const SimCar& o) {
        return o.conn >= 0 || (o.lane != me.lane && o.along < o.size.halfLength + 3.f);
    };
    for (float s = 0; s <= k.length + me.size.halfLength; s += kSample) {
        const engine::Vec3 p =
            s <= k.length ? k.pointAt(s) : k.control[3] + k.directionAt(k.length) * (s - k.length);
        for (const Obstacle& o : obstacles_)
            if (inside(p, o.position, o.forward, o.size, side)) return Curve::Barred;
        for (int i : loose_)
            if (i != index && inside(p, cars_[static_cast<std::size_t>(i)].position,
                                     cars_[static_cast<std::size_t>(i)].forward,
                                     cars_[static_cast<std::size_t>(i)].size, side))
                return Curve::Barred;
        for (int i : byJunction_[static_cast<std::size_t>(k.junction)]) {
            const SimCar& o = cars_[static_cast<std::size_t>(i)];
            if (i == index || !near(o) || !inside(p, o.position, o.forward, o.size, side)) continue;
            if (o.held > 0.5f) return Curve::Barred;  // itself held up by something standing
            return o.conn >= 0 || o.speed > kStill ? Curve::Passing : Curve::Standing;
        }
    }
    return Curve::Clear;
}

bool TrafficSim::barred(int index) const {
    for (const Request& r : requests_)
        if (r.car == index) return !r.granted && r.barred;
    return false;
}

engine::Vec3 TrafficSim::pathPoint(const PathPiece* path, int pieces, float d, bool& past) const {
    past = false;
    for (int i = 0; i < pieces; ++i) {
        const PathPiece& piece = path[i];
        const float len = piece.to - piece.from;
        if (d <= len) {
            const float s = piece.from + d;
            return piece.conn >= 0 ? connectors_.at(piece.conn).pointAt(s) : graph_->pointAt(piece.lane, s);
        }
        d -= len;
    }
    past = true;
    return {};
}

void TrafficSim::gatherCandidates(int index, const PathPiece* path, int pieces, float range, bool beside) {
    const SimCar& me = cars_[static_cast<std::size_t>(index)];
    ++visit_;
    candidates_.clear();
    auto consider = [&](int i) {
        if (i == index || seen_[static_cast<std::size_t>(i)] == visit_) return;
        seen_[static_cast<std::size_t>(i)] = visit_;
        const SimCar& o = cars_[static_cast<std::size_t>(i)];
        const engine::Vec2 d(o.position.x - me.position.x, o.position.z - me.position.z);
        const float r = range + o.size.halfLength;
        if (glm::dot(d, d) < r * r) candidates_.push_back(i);
    };
    for (int p = 0; p < pieces; ++p) {
        const auto& list = path[p].conn >= 0
                               ? byJunction_[static_cast<std::size_t>(connectors_.at(path[p].conn).junction)]
                               : byLane_[static_cast<std::size_t>(path[p].lane)];
        for (int i : list) consider(i);
        if (beside && path[p].lane >= 0 && beside_[static_cast<std::size_t>(path[p].lane)] >= 0)
            for (int i : byLane_[static_cast<std::size_t>(beside_[static_cast<std::size_t>(path[p].lane)])])
                consider(i);
        if (beside && path[p].lane >= 0 && sameRight_[static_cast<std::size_t>(path[p].lane)] >= 0)
            for (int i :
                 byLane_[static_cast<std::size_t>(sameRight_[static_cast<std::size_t>(path[p].lane)])])
                consider(i);
    }
    for (int i : loose_) consider(i);
}

float TrafficSim::freePath(int index, float reach, float shift, int& blocker) {
    const SimCar& me = cars_[static_cast<std::size_t>(index)];
    blocker = -1;
    PathPiece path[3];
    int pieces = 0;
    if (me.conn >= 0) {
        // On a curve the car's lane is still the one it came from: ahead is the one it leads to.
        const int to = connectors_.at(me.conn).to;
        path[pieces++] = {-1, me.conn, me.along, connectors_.at(me.conn).length};
        path[pieces++] = {to, -1, 0, graph_->lane(to).length};
    } else {
        path[pieces++] = {me.lane, -1, me.along, graph_->lane(me.lane).length};
        const int k = me.next >= 0 ? connectors_.find(me.lane, me.next) : -1;
        if (k >= 0) {
            path[pieces++] = {-1, k, 0, connectors_.at(k).length};
            path[pieces++] = {me.next, -1, 0, graph_->lane(me.next).length};
        }
    }

    // Only cars on the lanes and junction of the path can be on it (and on the lane beside
    // for a car going round), and loose ones anywhere; obstacles are always looked at.
    gatherCandidates(index, path, pieces, reach + me.size.halfLength + 8.f, shift != 0);
    if (candidates_.empty() && obstacles_.empty()) return reach;

    const float side = me.size.halfWidth + kSideMargin;
    for (float d = me.size.halfLength + 0.5f; d <= me.size.halfLength + reach; d += kSample) {
        bool past = false;
        engine::Vec3 p = pathPoint(path, pieces, d, past);
        if (past) break;
        // Going round shifts the car's own lane only; the junction and the lane after are driven
        // straight again.
        if (shift != 0 && d <= graph_->lane(me.lane).length - me.along && me.conn < 0)
            p += leftOf(graph_->directionAt(me.lane, me.along + d)) * shift;
        for (std::size_t o = 0; o < obstacles_.size() && blocker == -1; ++o)
            if (inside(p, obstacles_[o].position, obstacles_[o].forward, obstacles_[o].size, side))
                blocker = -2 - static_cast<int>(o);
        for (std::size_t n = 0; n < candidates_.size() && blocker == -1; ++n) {
            const SimCar& o = cars_[static_cast<std::size_t>(candidates_[n])];
            if (inside(p, o.position, o.forward, o.size, side)) blocker = candidates_[n];
        }
        if (blocker != -1) return std::max(0.f, d - kSample - me.size.halfLength);
    }
    return reach;
}

bool TrafficSim::queued(const Obstacle& o, const SimCar& me) const {
    constexpr float kQueueGap = 6.f;  // metres between the bumpers of cars in a queue, at most
    for (const int lane : {me.lane, me.next}) {
        if (lane < 0) continue;
        for (int i : byLane_[static_cast<std::size_t>(lane)]) {
            const SimCar& k = cars_[static_cast<std::size_t>(i)];
            if (&k == &me || k.released || k.settle > 0 || k.held > 0.5f ||
                glm::dot(k.forward, o.forward) < 0.7f)
                continue;
            const engine::Vec3 d = k.position - o.position;
            const float along = d.x * o.forward.x + d.z * o.forward.z;
            const float across = d.x * o.forward.z - d.z * o.forward.x;
            if (along > 0 && along < o.size.halfLength + k.size.halfLength + settings_.gap + kQueueGap &&
                std::abs(across) < 2.5f)
                return true;
        }
    }
    return false;
}

bool TrafficSim::standing(int index, int blocker) const {
    // An obstacle that has not moved off our path, unless it waits in the queue in front of it
    // (the player at a junction): that is waited for as the queue is, not gone round.
    if (blocker <= -2)
        return !queued(obstacles_[static_cast<std::size_t>(-2 - blocker)],
                       cars_[static_cast<std::size_t>(index)]);
    if (blocker < 0) return false;
    const SimCar& o = cars_[static_cast<std::size_t>(blocker)];
    // A car crashed, gliding back, or itself held up by something standing; not one waiting
    // for its turn at a junction (or behind one that does).
    return o.released || o.settle > 0 || o.held > 0.5f;
}

bool TrafficSim::goesRoundIn(const SimCar& c, int lane) const {
    const auto own = static_cast<std::size_t>(c.lane);
    return beside_[own] == lane && besideOncoming_[own] && (c.offset > 0 || c.offsetTarget > 0);
}

bool TrafficSim::yieldsToSiren(const SimCar& c) const {
    if (!siren_ || c.conn >= 0 || c.returnAlong >= 0) return false;
    const engine::Vec3 f = siren_->forward, d = c.position - siren_->position;
    const float ahead = d.x * f.x + d.z * f.z, across = d.x * f.z - d.z * f.x;
    return ahead > 0 && ahead <= settings_.sirenReach && std::abs(across) < kRoadHalfWidth &&
           glm::dot(c.forward, f) > 0.5f;
}

bool TrafficSim::sirenHolds(const SimCar& c, int junction) const {
    if (!siren_ || siren_->speed < kSirenMoving) return false;
    const engine::Vec3 f = siren_->forward;
    const engine::Vec3 toJunction =
        graph_->junctions()[static_cast<std::size_t>(junction)].position - siren_->position;
    const float ahead = toJunction.x * f.x + toJunction.z * f.z;
    // Coming up to it or still crossing it.
    if (glm::length(engine::Vec2(toJunction.x, toJunction.z)) > settings_.sirenHold || ahead < -12.f)
        return false;
    // A car ahead of the siren on its own way clears the way by driving on.
    const engine::Vec3 d = c.position - siren_->position;
    return !(glm::dot(c.forward, f) > 0.7f && d.x * f.x + d.z * f.z > 0);
}

bool TrafficSim::sideClear(int index, float length) const {
    const SimCar& me = cars_[static_cast<std::size_t>(index)];
    const auto lane = static_cast<std::size_t>(me.lane);
    const float gap = besideGap_[lane];
    const bool oncoming = besideOncoming_[lane];
    // An oncoming car must not reach us before we are back.
    const float ahead = length + 6.f + (oncoming ? kOncoming * (length / kPassSpeed + 2.f) : 0.f);
    const float behind = me.size.halfLength + (oncoming ? 3.f : 12.f);
    const engine::Vec3 f = me.forward;
    auto inCorridor = [&](engine::Vec3 p, engine::Vec3 of, CarSize s) {
        return inSideStrip(me, gap, ahead, behind, p, of, s);
    };
    auto carIn = [&](int i) {
        const SimCar& o = cars_[static_cast<std::size_t>(i)];
        if (i == index || !inCorridor(o.position, o.forward, o.size)) return false;
        // A car ahead going our way and driving off leaves room behind it.
        const engine::Vec3 d = o.position - me.position;
        const bool awayAhead =
            !o.released && glm::dot(o.forward, f) > 0.5f && d.x * f.x + d.z * f.z > 0 && o.speed > 3.f;
        return !awayAhead;
    };
    for (int i : byLane_[static_cast<std::size_t>(beside_[lane])])
        if (carIn(i)) return false;
    // Into the oncoming lane only while nobody may turn into it within reach: no crossing into
    // it granted, nobody on a curve into it.
    const int other = beside_[lane];
    const engine::Vec3 d = graph_->lane(other).points.front() - me.position;
    if (oncoming && d.x * f.x + d.z * f.z < ahead + 10.f) {
        for (const Request& r : requests_)
            if (r.granted && connectors_.at(r.conn).to == other) return false;
        for (int i : byLane_[static_cast<std::size_t>(other)]) {
            const SimCar& o = cars_[static_cast<std::size_t>(i)];
            if (o.conn >= 0 && connectors_.at(o.conn).to == other) return false;
        }
    }
    for (int i : loose_)
        if (carIn(i)) return false;
    for (const Obstacle& o : obstacles_)
        if (inCorridor(o.position, o.forward, o.size)) return false;
    return true;
}

void TrafficSim::goRound(int index, float free, int blocker, float dt) {
    SimCar& c = cars_[static_cast<std::size_t>(index)];
    if (c.conn >= 0) {
        c.held = 0;
        return;
    }
    const Lane& lane = graph_->lane(c.lane);
    // Sideways towards where the car wants to be; back in for good once there.
    if (c.offset != c.offsetTarget) {
        const float step = kLateral * dt;
        c.offset = std::abs(c.offsetTarget - c.offset) <= step
                       ? c.offsetTarget
                       : c.offset + (c.offsetTarget > c.offset ? step : -step);
    }
    if (c.returnAlong >= 0) {
        // Back in past what stood in the way (and all that queued behind it), or before the
        // junction at the latest.
        if (c.offsetTarget != 0 && c.along >= c.returnAlong) {
            int ahead = -1;
            if (freePath(index, settings_.gap + 8.f, 0.f, ahead) >= settings_.gap + 8.f)
                c.offsetTarget = 0;
            else
                c.returnAlong = c.along + 4.f;
        }
        if (c.along > lane.length - c.size.halfLength - 6.f) c.offsetTarget = 0;
        if (c.offsetTarget == 0 && c.offset == 0) c.returnAlong = -1;
        c.held = 0;
        return;
    }
    const float toEnd = lane.length - c.along;
    // At the stop line with something standing where the lane it wants begins (the player, a
    // crashed car): another way after a while. A queue there is waited for.
    const bool noRoom = c.holds < 0 && c.next >= 0 && toEnd - c.size.halfLength < 1.f && c.speed < 0.5f &&
                        (standsAtStart(c, c.next) || barred(index));
    c.blocked = noRoom ? c.blocked + dt : 0.f;
    if (c.blocked > settings_.goRoundAfter) {
        if (lane.next.size() > 1) {
            dropRequest(index);
            c.next = pickNext(c.lane, c.next);
        }
        c.blocked = 0;
    }
    // Held up counts on while the car creeps up a queue towards what stands there.
    const bool heldUp = blocker != -1 && free < settings_.gap + 10.f && standing(index, blocker);
    c.held = heldUp ? c.held + dt : 0.f;
    if (c.held <= settings_.goRoundAfter || c.speed > 0.5f || free > settings_.gap + 3.f) return;

    const float past =
        c.size.halfLength + free + 2 * kLongest + c.size.halfLength + 3.f;  // metres to pull back in
    const auto l = static_cast<std::size_t>(c.lane);
    if (beside_[l] >= 0 && past + c.size.halfLength + 6.f < toEnd &&
        sideClear(index, past + c.size.halfLength)) {
        c.offsetTarget = besideGap_[l];
        c.returnAlong = c.along + past;
        c.yielding = false;
        c.held = 0;
        return;
    }
    // What stands in the way is past the junction: another way there, if there is one (a
    // crossing held but not yet begun is given up, so it holds no one else).
    if (free + c.size.halfLength > toEnd && lane.next.size() > 1) {
        dropRequest(index);
        c.next = pickNext(c.lane, c.next);
        c.held = 0;
    }
}

bool TrafficSim::changeClear(int index, int lane, float gap) const {
    const SimCar& me = cars_[static_cast<std::size_t>(index)];
    // Room beside from a little ahead to well behind (a car there comes on at its own speed).
    const float ahead = me.size.halfLength + settings_.gap + 4.f, behind = me.size.halfLength + 15.f;
    auto inCorridor = [&](engine::Vec3 p, engine::Vec3 of, CarSize s) {
        return inSideStrip(me, gap, ahead, behind, p, of, s);
    };
    // Not beside anyone going round or changing lanes, on either lane: two cars moving sideways
    // at once could meet between the lanes.
    auto sideways = [&](int i) {
        const SimCar& o = cars_[static_cast<std::size_t>(i)];
        const engine::Vec3 d = o.position - me.position;
        return i != index && (o.offset != 0 || o.offsetTarget != 0 || o.returnAlong >= 0) &&
               glm::dot(d, d) < 50.f * 50.f;
    };
    for (const int l : {lane, me.lane})
        for (int i : byLane_[static_cast<std::size_t>(l)])
            if (sideways(i)) return false;
    for (int i : byLane_[static_cast<std::size_t>(lane)])
        if (i != index &&
            inCorridor(cars_[static_cast<std::size_t>(i)].position,
                       cars_[static_cast<std::size_t>(i)].forward, cars_[static_cast<std::size_t>(i)].size))
            return false;
    for (int i : loose_)
        if (inCorridor(cars_[static_cast<std::size_t>(i)].position,
                       cars_[static_cast<std::size_t>(i)].forward, cars_[static_cast<std::size_t>(i)].size))
            return false;
    for (const Obstacle& o : obstacles_)
        if (inCorridor(o.position, o.forward, o.size)) return false;
    return true;
}

void TrafficSim::moveToLane(int index, int lane) {
    SimCar& c = cars_[static_cast<std::size_t>(index)];
    dropRequest(index);
    const LanePoint q = graph_->nearestOn(lane, c.position);
    const engine::Vec3 f = graph_->directionAt(lane, q.along);
    // On the new lane where the car is now, then across to its middle.
    c.offset = glm::dot(c.position - q.position, leftOf(f));
    c.offsetTarget = 0;
    c.lane = lane;
    c.along = q.along;
    c.held = c.blocked = 0;
}

void TrafficSim::changeLanes(int index, float free, int blocker, float dt) {
    constexpr float kLook = 0.5f;     // seconds between looks
    constexpr float kEndRoom = 30.f;  // metres before the lane's end left for a change
    SimCar& c = cars_[static_cast<std::size_t>(index)];
    if (c.conn >= 0 || c.released || c.settle > 0 || c.offset != 0 || c.offsetTarget != 0 ||
        c.returnAlong >= 0 || c.yielding || c.holds >= 0)
        return;
    c.changeWait -= dt;
    if (c.changeWait > 0) return;
    c.changeWait = kLook;
    const auto l = static_cast<std::size_t>(c.lane);
    const float toEnd = graph_->lane(c.lane).length - c.along;
    if (c.wantLane >= 0) {
        // Into the lane the turn is taken from, or that turn given up before the stop line.
        const float gap = c.wantLane == sameLeft_[l] ? sameLeftGap_[l] : sameRightGap_[l];
        if (toEnd > c.size.halfLength + 12.f && c.along > 4.f && changeClear(index, c.wantLane, gap)) {
            moveToLane(index, c.wantLane);
            c.wantLane = -1;
        } else if (toEnd <= c.size.halfLength + 12.f) {
            c.wantLane = -1;
            c.next = pickNext(c.lane);
        }
        return;
    }
    // Past a slower car ahead that is on its way (not one queued at the stop line or standing).
    if (blocker < 0 || toEnd < kEndRoom || c.along < 4.f || free > 25.f) return;
    const SimCar& o = cars_[static_cast<std::size_t>(blocker)];
    const float own = graph_->lane(c.lane).speed / 3.6f * c.pace;
    if (o.conn >= 0 || o.lane != c.lane || o.speed < 1.f || o.speed > own - 1.5f || o.held > 0 || c.held > 0)
        return;
    for (const bool toLeft : {true, false}) {
        const int other = toLeft ? sameLeft_[l] : sameRight_[l];
        if (other < 0) continue;
        // The turn taken stays one the new lane has.
        const auto& next = graph_->lane(other).next;
        if (changeClear(index, other, toLeft ? sameLeftGap_[l] : sameRightGap_[l])) {
            const int keep = c.next;
            moveToLane(index, other);
            if (std::find(next.begin(), next.end(), keep) == next.end()) c.next = pickNext(other);
            return;
        }
    }
}

void TrafficSim::advance(int index, float dt) {
    SimCar& c = cars_[static_cast<std::size_t>(index)];
    if (c.released) return;
    if (c.settle > 0) {
        c.settle = std::max(0.f, c.settle - dt);
        pose(c);
        return;
    }
    const Lane& lane = graph_->lane(c.lane);
    float limit = c.conn >= 0 ? connectors_.at(c.conn).maxSpeed : lane.speed / 3.6f * c.pace;
    float stop = 1e9f;  // metres the front may go before the lane's stop line
    if (c.conn < 0) {
        const float toEnd = lane.length - c.along;
        const int k = c.next >= 0 ? connectors_.find(c.lane, c.next) : -1;
        if (k >= 0)
            limit = std::min(limit, std::sqrt(connectors_.at(k).maxSpeed * connectors_.at(k).maxSpeed +
                                              2 * kComfortBrake * std::max(0.f, toEnd - c.size.halfLength)));
        // Into a junction only from the lane's own middle.
        if (k < 0 || c.holds != k || c.offset != 0) stop = std::max(0.f, toEnd - c.size.halfLength - 0.3f);
        // Ahead of a siren: at the right edge of the lane, slow, and back in the middle before
        // the junction.
        const bool yields = yieldsToSiren(c);
        if (yields) limit = std::min(limit, settings_.yieldSpeed);
        if (yields || c.yielding) {
            const float edge = std::max(0.f, lane.width / 2 - c.size.halfWidth - kKerbRoom);
            const bool room = toEnd > c.size.halfLength + 10.f;
            c.offsetTarget = yields && room ? -edge : 0.f;
            c.yielding = yields;
        }
    }
    const float reach =
        std::min(settings_.lookAhead, c.speed * c.speed / (2 * settings_.brake) + settings_.gap + 12.f);
    int blocker = -1;
    float free = freePath(index, reach, c.offset, blocker);
    if (c.offsetTarget != c.offset) {
        // Moving sideways: the way must be free both where the car is and where it goes.
        int other = -1;
        const float there = freePath(index, reach, c.offsetTarget, other);
        if (there < free) {
            free = there;
            blocker = other;
        }
    }
    const float soft = std::min(free - settings_.gap, stop);
    const float wanted = std::min(limit, std::sqrt(2 * settings_.brake * std::max(0.f, soft)));
    if (c.speed < wanted)
        c.speed = std::min(wanted, c.speed + settings_.accel * dt);
    else
        c.speed = std::max(wanted, c.speed - kHardBrake * dt);
    // Never into what is ahead, whatever the braking that takes.
    c.speed = std::min(c.speed, std::max(0.f, std::min(free, stop)) / dt);
    c.along += c.speed * dt;

    while (true) {
        if (c.conn < 0) {
            const float len = graph_->lane(c.lane).length;
            if (c.along <= len) break;
            const int k = c.next >= 0 ? connectors_.find(c.lane, c.next) : -1;
            if (k < 0 || c.holds != k || c.offset != 0) {
                c.along = len;
                c.speed = 0;
                break;
            }
            c.along -= len;
            c.conn = k;
        } else {
            const Connector& k = connectors_.at(c.conn);
            if (c.along <= k.length) break;
            c.along -= k.length;
            c.lane = k.to;
            c.conn = -1;
            chooseNext(c);
        }
    }
    c.still = c.speed < kStill ? c.still + dt : 0.f;
    goRound(index, free, blocker, dt);
    changeLanes(index, free, blocker, dt);
    pose(c);
}

void TrafficSim::step(float dt) {
    if (dt <= 0) return;
    indexCars();
    updateRequests(dt);
    for (int i = 0; i < static_cast<int>(cars_.size()); ++i) advance(i, dt);
}

bool TrafficSim::isFree(engine::Vec3 p, float clearance) const {
    auto far = [&](engine::Vec3 q) { return glm::length(engine::Vec2(q.x - p.x, q.z - p.z)) >= clearance; };
    for (const SimCar& c : cars_)
        if (!far(c.position)) return false;
    for (const Obstacle& o : obstacles_)
        if (!far(o.position)) return false;
    return true;
}

bool TrafficSim::isFreeOnLane(int lane, engine::Vec3 p, float clearance) const {
    constexpr float kBeside = 5.4f;  // metres: two of the largest cars, turned any way, stay apart
    auto distance = [&](engine::Vec3 q) { return glm::length(engine::Vec2(q.x - p.x, q.z - p.z)); };
    for (const SimCar& c : cars_) {
        const bool same = c.lane == lane || (c.conn >= 0 && connectors_.at(c.conn).from == lane);
        if (distance(c.position) < (same ? clearance : kBeside)) return false;
    }
    for (const Obstacle& o : obstacles_)
        if (distance(o.position) < clearance) return false;
    return true;
}

float TrafficSim::gatherStretches(engine::Vec3 from, float distance, float margin) {
    constexpr float kStep = 2.f;  // metres between the lane points looked at
    const SpotQuery query{from, distance, margin};
    if (spotQuery_ == query) return spotTotal_;
    spotStretches_.clear();
    spotUpTo_.clear();
    float total = 0;
    for (int i = 0; i < static_cast<int>(graph_->lanes().size()); ++i) {
        const Lane& l = graph_->lane(i);
        if (l.length < 12.f || graph_->nearestOn(i, from).distance > distance) continue;
        // The first and last point within reach (a lane crosses the circle once, near enough).
        float a = -1, b = -1;
        for (float s = margin * l.length; s <= (1 - margin) * l.length; s += kStep) {
            const engine::Vec3 p = graph_->pointAt(i, s);
            if (glm::length(engine::Vec2(p.x - from.x, p.z - from.z)) > distance) continue;
            if (a < 0) a = s;
            b = s;
        }
        if (a < 0) continue;
        total += b - a + kStep;
        spotStretches_.push_back({i, a, std::min(b + kStep, (1 - margin) * l.length)});
        spotUpTo_.push_back(total);
    }
    spotQuery_ = query;
    spotTotal_ = total;
    return total;
}

float TrafficSim::laneLengthWithin(engine::Vec3 from, float distance) const {
    constexpr float kStep = 4.f;  // metres between the lane points counted
    float total = 0;
    for (int i = 0; i < static_cast<int>(graph_->lanes().size()); ++i) {
        const Lane& l = graph_->lane(i);
        if (l.length < 12.f) continue;
        for (float a = kStep / 2; a < l.length; a += kStep) {
            const engine::Vec3 p = graph_->pointAt(i, a);
            if (glm::length(engine::Vec2(p.x - from.x, p.z - from.z)) <= distance) total += kStep;
        }
    }
    return total;
}

bool TrafficSim::overlap(engine::Vec3 pa, engine::Vec3 fa, CarSize a, engine::Vec3 pb, engine::Vec3 fb,
                         CarSize b, float margin) {
    const engine::Vec2 d(pb.x - pa.x, pb.z - pa.z);
    const engine::Vec2 axes[4] = {{fa.x, fa.z}, {fa.z, -fa.x}, {fb.x, fb.z}, {fb.z, -fb.x}};
    const engine::Vec2 ua(fa.x, fa.z), va(fa.z, -fa.x), ub(fb.x, fb.z), vb(fb.z, -fb.x);
    for (const engine::Vec2& ax : axes) {
        const float ra = (a.halfLength + margin) * std::abs(glm::dot(ua, ax)) +
                         (a.halfWidth + margin) * std::abs(glm::dot(va, ax));
        const float rb = (b.halfLength + margin) * std::abs(glm::dot(ub, ax)) +
                         (b.halfWidth + margin) * std::abs(glm::dot(vb, ax));
        if (std::abs(glm::dot(d, ax)) > ra + rb) return false;
    }
    return true;
}

}  // namespace traffic
