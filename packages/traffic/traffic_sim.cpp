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

engine::Vec3 flatDir(engine::Vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : engine::Vec3(0, 0, 1);
}

engine::Vec3 laneDirection(const Lane& l, float along) {
    for (std::size_t i = 1; i < l.points.size(); ++i) {
        const float seg = glm::distance(l.points[i - 1], l.points[i]);
        if (along <= seg || i + 1 == l.points.size()) return flatDir(l.points[i] - l.points[i - 1]);
        along -= seg;
    }
    return {0, 0, 1};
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
    c.released = false;
    c.settle = 0;
    c.next = pickNext(lane);
    pose(c);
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
    place(i, p.lane, p.along);
    c.settleFrom = from;
    c.settleFromForward = fromForward;
    c.settle = kSettleTime;
    pose(c);
}

int TrafficSim::pickNext(int lane) {
    const auto& next = graph_->lane(lane).next;
    if (next.empty()) return -1;
    // Turning back is for dead ends only.
    auto onward = [&](int n) {
        const int k = connectors_.find(lane, n);
        return k >= 0 && !connectors_.at(k).uTurn;
    };
    const auto ways = static_cast<std::uint32_t>(std::count_if(next.begin(), next.end(), onward));
    if (ways == 0) return next[random() % next.size()];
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
        f = laneDirection(graph_->lane(c.lane), c.along);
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
    requests_.erase(std::remove_if(requests_.begin(), requests_.end(), [i](const Request& r) { return r.car == i; }),
                    requests_.end());
    cars_[static_cast<std::size_t>(i)].holds = -1;
}

bool TrafficSim::hasRoom(const SimCar& me, int lane) const {
    const float need = 2 * me.size.halfLength + settings_.gap + 1.f;
    for (int i : byLane_[static_cast<std::size_t>(lane)]) {
        const SimCar& o = cars_[static_cast<std::size_t>(i)];
        if (&o == &me) continue;
        const bool onIt = (o.conn < 0 && o.lane == lane) || (o.conn >= 0 && connectors_.at(o.conn).to == lane);
        if (!onIt) continue;
        const float rear = o.conn >= 0 ? -connectors_.at(o.conn).length + o.along : o.along;
        if (rear - o.size.halfLength < need) return false;
    }
    const engine::Vec3 start = graph_->lane(lane).points.front();
    auto near = [&](engine::Vec3 p, float halfLength) {
        return glm::length(engine::Vec2(p.x - start.x, p.z - start.z)) < need + halfLength;
    };
    for (const Obstacle& ob : obstacles_)
        if (near(ob.position, ob.size.halfLength)) return false;
    for (int i : loose_)
        if (&cars_[static_cast<std::size_t>(i)] != &me &&
            near(cars_[static_cast<std::size_t>(i)].position, cars_[static_cast<std::size_t>(i)].size.halfLength))
            return false;
    return true;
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
        // A car at a stop line or just past a junction reaches into it.
        const float reach = c.size.halfLength + 3.f;
        if (laneEnd_[lane] >= 0 && c.along > graph_->lane(c.lane).length - reach)
            byJunction_[static_cast<std::size_t>(laneEnd_[lane])].push_back(i);
        if (laneStart_[lane] >= 0 && c.along < reach && laneStart_[lane] != laneEnd_[lane])
            byJunction_[static_cast<std::size_t>(laneStart_[lane])].push_back(i);
    }
}

void TrafficSim::updateRequests() {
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
    // Ask when the end of the lane comes within braking reach.
    for (int i = 0; i < static_cast<int>(cars_.size()); ++i) {
        SimCar& c = cars_[static_cast<std::size_t>(i)];
        if (c.released || c.settle > 0 || c.conn >= 0 || c.next < 0 || c.holds >= 0) continue;
        const int k = connectors_.find(c.lane, c.next);
        if (k < 0) continue;
        const float toEnd = graph_->lane(c.lane).length - c.along;
        if (toEnd > c.speed * c.speed / (2 * kComfortBrake) + 8.f + c.size.halfLength) continue;
        if (std::any_of(requests_.begin(), requests_.end(), [i](const Request& r) { return r.car == i; })) continue;
        requests_.push_back({i, k, nextTicket_++, false});
    }
    // First come, first served, past anyone whose way does not come near.
    for (std::size_t r = 0; r < requests_.size(); ++r) {
        Request& q = requests_[r];
        if (q.granted) continue;
        const int junction = connectors_.at(q.conn).junction;
        bool clear = true;
        for (std::size_t o = 0; o < requests_.size() && clear; ++o) {
            if (o == r || connectors_.at(requests_[o].conn).junction != junction) continue;
            if ((requests_[o].granted || o < r) && connectors_.conflict(q.conn, requests_[o].conn)) clear = false;
        }
        SimCar& c = cars_[static_cast<std::size_t>(q.car)];
        if (clear && hasRoom(c, connectors_.at(q.conn).to)) {
            q.granted = true;
            c.holds = q.conn;
        }
    }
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

float TrafficSim::freePath(int index, float reach) {
    const SimCar& me = cars_[static_cast<std::size_t>(index)];
    PathPiece path[3];
    int pieces = 0;
    if (me.conn >= 0) {
        path[pieces++] = {-1, me.conn, me.along, connectors_.at(me.conn).length};
        path[pieces++] = {me.lane, -1, 0, graph_->lane(me.lane).length};
    } else {
        path[pieces++] = {me.lane, -1, me.along, graph_->lane(me.lane).length};
        const int k = me.next >= 0 ? connectors_.find(me.lane, me.next) : -1;
        if (k >= 0) {
            path[pieces++] = {-1, k, 0, connectors_.at(k).length};
            path[pieces++] = {me.next, -1, 0, graph_->lane(me.next).length};
        }
    }

    // Only cars on the lanes and junction of the path can be on it, and loose ones anywhere;
    // obstacles are always looked at.
    ++visit_;
    candidates_.clear();
    const float range = reach + me.size.halfLength + 8.f;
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
    }
    for (int i : loose_) consider(i);
    if (candidates_.empty() && obstacles_.empty()) return reach;

    const float side = me.size.halfWidth + kSideMargin;
    for (float d = me.size.halfLength + 0.5f; d <= me.size.halfLength + reach; d += kSample) {
        bool past = false;
        const engine::Vec3 p = pathPoint(path, pieces, d, past);
        if (past) break;
        bool hit = false;
        for (const Obstacle& o : obstacles_) hit = hit || inside(p, o.position, o.forward, o.size, side);
        for (int i : candidates_) {
            if (hit) break;
            const SimCar& o = cars_[static_cast<std::size_t>(i)];
            hit = inside(p, o.position, o.forward, o.size, side);
        }
        if (hit) return std::max(0.f, d - kSample - me.size.halfLength);
    }
    return reach;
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
    float limit = c.conn >= 0 ? connectors_.at(c.conn).maxSpeed : lane.speed / 3.6f;
    float stop = 1e9f;  // metres the front may go before the lane's stop line
    if (c.conn < 0) {
        const float toEnd = lane.length - c.along;
        const int k = c.next >= 0 ? connectors_.find(c.lane, c.next) : -1;
        if (k >= 0) limit = std::min(limit, std::sqrt(connectors_.at(k).maxSpeed * connectors_.at(k).maxSpeed +
                                                      2 * kComfortBrake * std::max(0.f, toEnd - c.size.halfLength)));
        if (k < 0 || c.holds != k) stop = std::max(0.f, toEnd - c.size.halfLength - 0.3f);
    }
    const float reach = std::min(settings_.lookAhead, c.speed * c.speed / (2 * settings_.brake) + settings_.gap + 12.f);
    const float free = freePath(index, reach);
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
            if (k < 0 || c.holds != k) {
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
            c.next = pickNext(c.lane);
        }
    }
    c.still = c.speed < 0.1f ? c.still + dt : 0.f;
    pose(c);
}

void TrafficSim::step(float dt) {
    if (dt <= 0) return;
    indexCars();
    updateRequests();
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

bool TrafficSim::overlap(engine::Vec3 pa, engine::Vec3 fa, CarSize a, engine::Vec3 pb, engine::Vec3 fb, CarSize b,
                         float margin) {
    const engine::Vec2 d(pb.x - pa.x, pb.z - pa.z);
    const engine::Vec2 axes[4] = {{fa.x, fa.z}, {fa.z, -fa.x}, {fb.x, fb.z}, {fb.z, -fb.x}};
    const engine::Vec2 ua(fa.x, fa.z), va(fa.z, -fa.x), ub(fb.x, fb.z), vb(fb.z, -fb.x);
    for (const engine::Vec2& ax : axes) {
        const float ra = (a.halfLength + margin) * std::abs(glm::dot(ua, ax)) + (a.halfWidth + margin) * std::abs(glm::dot(va, ax));
        const float rb = (b.halfLength + margin) * std::abs(glm::dot(ub, ax)) + (b.halfWidth + margin) * std::abs(glm::dot(vb, ax));
        if (std::abs(glm::dot(d, ax)) > ra + rb) return false;
    }
    return true;
}

}  // namespace traffic
