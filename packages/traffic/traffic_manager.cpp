/*
 * Keeps simulated cars driving round the player and carries their poses over to game objects. Each
 * fixed step tells the simulation where the player and its siren are, makes missing cars, hands
 * cars the player hit to physics, steps the simulation, moves at most one far or stuck car and
 * writes the poses back. The simulation leads a car's object except while the car is released,
 * when its body leads. Car i in `cars_` is car i in the simulation, so both lists must grow
 * together and keep their order.
 */
#include "packages/traffic/traffic_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "packages/traffic/road_network.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicles/police_siren.h"

namespace traffic {

namespace {

constexpr float kSpawnClearance = 12.f;  // metres from any car or the player to a new car
constexpr float kDenseClearance = 7.5f;  // ... along its lane, in traffic denser than that allows
constexpr float kFirstFillNearest = 25.f;
constexpr float kWidestReach = 4.f;      // times `radius`, for a count that does not fit in it
constexpr float kKnockTime = 2.5f;       // seconds a hit car is left to physics at least
constexpr float kKnockLongest = 8.f;     // ... and at most
constexpr float kContactMargin = 0.12f;  // metres: boxes this close touch
constexpr float kDegrees = 57.2957795f;
constexpr float kOutOfSight = 60.f;  // metres from the player at least, for a car moved or made
constexpr float kCarBall = 3.5f;     // metres round a car's centre that hold all of it
constexpr float kCarCentreHeight = 0.8f;

// The facing on the ground, of length 1. Facing straight up or down leaves nothing to normalise,
// so +z stands in and no division by zero occurs.
engine::Vec3 flatForward(const engine::Transform& t) {
    engine::Vec3 f = t.forward();
    f.y = 0;
    const float l = glm::length(f);
    return l > 1e-4f ? f / l : engine::Vec3(0, 0, 1);
}

float groundDistance(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

TrafficManager::~TrafficManager() = default;

// The same settings the copy constructor takes; the running state (simulation, cars, reach) is
// left out of both.
void TrafficManager::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, holder);
    CP_FIELD(v, cars);
    CP_FIELD(v, colours);
    CP_FIELD(v, count);
    CP_FIELD(v, radius);
    CP_FIELD(v, sight);
    CP_FIELD(v, nearest);
    CP_FIELD(v, seed);
}

// Without a usable graph `sim_` stays null, which turns fixedUpdate() into a no-op and makes
// carsNear() return nothing. A system already given through follow() is kept.
void TrafficManager::start() {
    const RoadNetwork* network = gameObject().getComponentInParent<RoadNetwork>();
    if (!network || !network->graph || network->graph->lanes().empty()) {
        engine().log().warning("TrafficManager: no road network above " + gameObject().name() +
                               ", no traffic");
        return;
    }
    sim_ = std::make_unique<TrafficSim>(network->graph.shared(), static_cast<std::uint32_t>(seed));
    if (!system_.alive())
        if (TrafficSystem* s = engine().findObjectOfType<TrafficSystem>())
            system_ = engine::Ref<TrafficSystem>(s);
}

void TrafficManager::follow(TrafficSystem& system) {
    system_ = engine::Ref<TrafficSystem>(&system);
}

// The followed system's player comes first. Failing that, all systems are searched, at most once a
// second because that walks the engine's objects; `search_` begins at 0, so the first call looks
// at once.
engine::GameObject* TrafficManager::player() {
    if (TrafficSystem* s = system_.get())
        if (engine::GameObject* p = s->activePlayer()) return p;
    // A play screen that came without telling us: look again now and then.
    search_ -= static_cast<float>(engine().time().fixedDeltaTime);
    if (search_ > 0) return nullptr;
    search_ = 1.f;
    for (TrafficSystem* s : engine().findObjectsOfType<TrafficSystem>())
        if (engine::GameObject* p = s->activePlayer()) {
            system_ = engine::Ref<TrafficSystem>(s);
            return p;
        }
    return nullptr;
}

int TrafficManager::activeCars() const {
    int n = 0;
    for (const Car& c : cars_)
        if (engine::GameObject* o = c.object.get(); o && !o->destroyPending() && o->activeInHierarchy()) ++n;
    return n;
}

std::vector<TrafficManager::CarView> TrafficManager::carsNear(engine::Vec3 at, float distance) const {
    std::vector<CarView> near;
    if (!sim_) return near;
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const engine::GameObject* o = cars_[i].object.get();
        if (!o || o->destroyPending() || !o->activeInHierarchy()) continue;
        const engine::Vec3 p = o->transform().position();
        if (groundDistance(p, at) > distance) continue;
        const SimCar& s = sim_->car(static_cast<int>(i));
        const engine::Rigidbody* rb = cars_[i].body.get();
        // Releasing a car sets its simulated speed to 0, so while physics has it the speed comes
        // from the body.
        const float speed = s.released && rb ? glm::length(rb->velocity()) : s.speed;
        const engine::Vec3 f = flatForward(o->transform());
        // With x as east and z as north, atan2(x, z) gives 0 for north and 90 for east; west comes
        // out as -90 and becomes 270 below.
        float heading = std::atan2(f.x, f.z) * kDegrees;
        if (heading < 0) heading += 360.f;
        near.push_back({p, heading, speed * 3.6f, s.still});
    }
    return near;
}

void TrafficManager::fixedUpdate() {
    // Makes unseen() take the camera's view afresh when it is first needed in this step.
    viewFresh_ = false;
    engine::GameObject* h = holder.get();
    if (!sim_ || !h || h->destroyPending() || !h->activeInHierarchy()) return;
    engine::GameObject* p = player();
    // Without a player, cars already made drive on, but none is made, hit or moved.
    if (!p && cars_.empty()) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime);

    // Obstacles last one step: the player is added again below at its new place.
    sim_->clearObstacles();
    if (p) {
        // The size and siren are looked up once per player object, not every step. The first solid
        // box decides the size, as half its length (z) and half its width (x).
        if (sizedPlayer_.get() != p) {
            sizedPlayer_ = engine::Ref<engine::GameObject>(p);
            playerSize_ = {};
            for (auto* box : p->getComponentsInChildren<engine::BoxCollider>(true))
                if (!box->isTrigger()) {
                    const engine::Vec3 s = box->size() * box->gameObject().transform().lossyScale();
                    playerSize_ = {s.z / 2, s.x / 2};
                    break;
                }
            siren_ =
                engine::Ref<vehicles::PoliceSiren>(p->getComponentInChildren<vehicles::PoliceSiren>(true));
        }
        sim_->addObstacle({p->transform().position(), flatForward(p->transform()), playerSize_});
    }
    std::optional<Siren> siren;
    if (const vehicles::PoliceSiren* s = siren_.get();
        p && s && s->sirenMode == 1 && s->isActiveAndEnabled()) {
        const engine::Vec3 f = flatForward(p->transform());
        const engine::Rigidbody* rb = p->getComponent<engine::Rigidbody>();
        // The speed is signed along the facing, so a reversing siren car counts as slower than the
        // least speed at which the simulation holds junctions for it.
        siren = Siren{p->transform().position(), f, rb ? glm::dot(rb->velocity(), f) : 0.f};
    }
    // Set even when empty, so that a siren switched off stops having an effect in the same step.
    sim_->setSiren(siren);
    if (p && static_cast<int>(cars_.size()) < count) populate(*p);
    if (p) knockOnContact(*p);

    // Hit cars follow their bodies until they come to rest, then glide back onto a lane.
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        Car& c = cars_[i];
        engine::GameObject* o = c.object.get();
        if (!o || !sim_->car(static_cast<int>(i)).released) continue;
        sim_->setPose(static_cast<int>(i), o->transform().position(), flatForward(o->transform()));
        c.knocked -= dt;
        engine::Rigidbody* rb = c.body.get();
        const bool resting = !rb || glm::length(rb->velocity()) < 1.f;
        // `knocked` starts at 2.5 and counts down past zero. A car slower than 1 m/s is taken back
        // from 0 on, and a car still moving once it falls below 2.5 - 8 = -5.5, which is 8 seconds
        // after the hit.
        if ((c.knocked <= 0 && resting) || c.knocked < kKnockTime - kKnockLongest) {
            if (rb) {
                rb->setVelocity(engine::Vec3(0.f));
                rb->setAngularVelocity(engine::Vec3(0.f));
                rb->setIsKinematic(true);
            }
            c.knocked = 0;
            // Puts the car on its nearest lane and ends the release, so from the next lines on the
            // simulation leads its object again.
            sim_->settle(static_cast<int>(i));
        }
    }
    sim_->step(dt);
    // After the step and before the poses are written, so a moved car's object follows within the
    // same step.
    if (p) relocateFar(*p);
    writePoses();
}

void TrafficManager::populate(engine::GameObject& player) {
    // The first cars of a level may stand in view; later ones come from out of sight.
    const bool first = cars_.empty();
    reach_ = std::max(reach_, radius);
    // A count more than the lanes round the player hold (new cars keep their distance from
    // every car, on both sides of a road) spreads wider rather than leaving cars out.
    auto crowded = [&] {
        // Each car is counted as needing 24 m of lane, so 40 cars are crowded on less than 960 m.
        return static_cast<float>(count) * 2 * kSpawnClearance >
               sim_->laneLengthWithin(player.transform().position(), reach_);
    };
    while (static_cast<int>(cars_.size()) < count)
        if (!spawn(player, !first)) {
            // Each failed try ends the loop, widens `reach_` or sets `dense_`, so the loop cannot
            // run for ever. With a radius of 130 the reach grows to 162.5, 203 and so on up to
            // 520; only then are cars set closer. Neither value goes back later.
            if (dense_ || !crowded()) break;
            // Wider round the player first, then closer on their lanes.
            if (reach_ < radius * kWidestReach)
                reach_ = std::min(reach_ * 1.25f, radius * kWidestReach);
            else
                dense_ = true;
        }
}

// Makes one car on a free spot. Whatever can fail is tested before the object is made, so a false
// return leaves nothing behind.
bool TrafficManager::spawn(engine::GameObject& player, bool outOfSight) {
    if (cars.empty()) return false;
    // Templates are taken in turn by car number: with three of them, cars 0 to 4 use 0, 1, 2, 0,
    // 1.
    const auto& tmpl = cars[cars_.size() % cars.size()];
    if (!tmpl) return false;
    const engine::Vec3 at = player.transform().position();
    const engine::Vec3 ahead = flatForward(player.transform());
    auto wanted = [&](engine::Vec3 q) { return !outOfSight || unseen(q, at, ahead); };
    auto spot = sim_->findSpot(at, outOfSight ? std::max(nearest, kOutOfSight) : kFirstFillNearest, reach_,
                               dense_ ? kDenseClearance : kSpawnClearance, wanted, spacing(),
                               TrafficSim::Pick::ByLength);
    if (!spot) return false;

    engine::GameObject& o = engine().instantiate(*tmpl, holder.get());
    CarSize size;
    if (auto* tc = o.getComponent<TrafficCar>()) {
        // The index this car is about to get, so it must be set before the push to `cars_` below.
        tc->index = static_cast<int>(cars_.size());
        size = {tc->halfLength, tc->halfWidth};
    }
    // Traffic is not the police: no lenses on the roof, and a colour of its own.
    for (auto* r : o.getComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::GameObject& part = r->gameObject();
        if (part.name().rfind("Siren", 0) == 0) part.setActive(false);
        if (part.name() == "Body" && !colours.empty()) r->setColour(colours[cars_.size() % colours.size()]);
    }
    Car car;
    car.object = engine::Ref<engine::GameObject>(&o);
    car.body = engine::Ref<engine::Rigidbody>(o.getComponent<engine::Rigidbody>());
    // Kinematic while on the lanes: the simulation sets its position, and physics takes over only
    // after a hit.
    if (auto* rb = car.body.get()) rb->setIsKinematic(true);
    cars_.push_back(car);
    sim_->addCar(size, spot->lane, spot->along);
    const SimCar& s = sim_->cars().back();
    // The rotation is set here too, because writePoses() passes over a car whose position has not
    // changed.
    o.transform().setPosition(s.position);
    o.transform().setRotation(
        engine::quatFromEuler({0.f, std::atan2(s.forward.x, s.forward.z) * kDegrees, 0.f}));
    return true;
}

bool TrafficManager::unseen(engine::Vec3 q, engine::Vec3 at, engine::Vec3 ahead) {
    // Taken on the step's first look only: most steps make and move no car.
    if (!viewFresh_) {
        view_.update(engine());
        viewFresh_ = true;
    }
    // Tests a ball round the car's middle rather than a point, so a car with only its bonnet in
    // view counts as seen.
    if (view_.hasCamera()) return !view_.sees(q + engine::Vec3(0.f, kCarCentreHeight, 0.f), kCarBall);
    const engine::Vec3 v = q - at;
    const float len = groundDistance(q, at);
    // Without a camera, behind means more than about 107 degrees off the player's facing: at 50 m,
    // over 15 m to the rear.
    return len > sight || (v.x * ahead.x + v.z * ahead.z) < -0.3f * len;
}

// Brings one car that is far off or stuck back near the player. Released cars are left out, since
// physics still has them.
void TrafficManager::relocateFar(engine::GameObject& player) {
    const engine::Vec3 at = player.transform().position();
    const engine::Vec3 ahead = flatForward(player.transform());
    const float reach = std::max(reach_, radius);
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const SimCar& s = sim_->car(static_cast<int>(i));
        if (s.released || !cars_[i].object.alive()) continue;
        // With a reach of 130 a car counts as far from 136.5 m. The 5 percent between keeps a car
        // just placed at the edge from being moved again at once.
        const float d = groundDistance(s.position, at);
        // Far away, or stuck; either way only from where the player cannot see it.
        if (d <= reach * 1.05f && !(s.still > 40.f && d > sight)) continue;
        if (d <= kOutOfSight || !unseen(s.position, at, ahead)) continue;
        auto wanted = [&](engine::Vec3 q) { return unseen(q, at, ahead); };
        // The new spot must be out of sight as well. When none is found the car stays where it is,
        // and the step still ends here, so there is one search a step at most.
        if (auto spot = sim_->findSpot(at, std::max(nearest, kOutOfSight), reach,
                                       dense_ ? kDenseClearance : kSpawnClearance, wanted, spacing(),
                                       TrafficSim::Pick::ByLength))
            sim_->place(static_cast<int>(i), spot->lane, spot->along);
        return;  // one a step is plenty
    }
}

void TrafficManager::knockOnContact(engine::GameObject& player) {
    const engine::Vec3 at = player.transform().position();
    const engine::Vec3 f = flatForward(player.transform());
    const auto* prb = player.getComponent<engine::Rigidbody>();
    const engine::Vec3 pv = prb ? prb->velocity() : engine::Vec3(0.f);
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const SimCar& s = sim_->car(static_cast<int>(i));
        // A cheap distance test before the exact box test; a car already released is not hit a
        // second time.
        if (s.released || groundDistance(s.position, at) > 12.f) continue;
        // The margin is added to both boxes, so bumpers facing each other 0.24 m apart already
        // count as touching.
        if (!TrafficSim::overlap(s.position, s.forward, s.size, at, f, playerSize_, kContactMargin)) continue;
        // Must be read before release(), which sets the speed that `s` refers to back to 0.
        const engine::Vec3 cv = s.forward * s.speed;
        // A touch at nearly the same velocity leaves the car on its lane: a player at 10 m/s
        // against a car doing 9.5 the same way differs by only 0.5.
        if (glm::length(engine::Vec2(pv.x - cv.x, pv.z - cv.z)) < 1.f) continue;
        Car& c = cars_[i];
        sim_->release(static_cast<int>(i));
        c.knocked = kKnockTime;
        if (engine::Rigidbody* rb = c.body.get()) {
            // The body turns dynamic first and then gets the speed it had on the lane, so the hit
            // acts on a moving car, not one stopped dead.
            rb->setIsKinematic(false);
            rb->setVelocity(cv);
        }
    }
}

void TrafficManager::writePoses() {
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const SimCar& s = sim_->car(static_cast<int>(i));
        engine::GameObject* o = cars_[i].object.get();
        // A released car is led by its body; writing the simulated pose back would work against
        // physics.
        if (!o || s.released) continue;
        engine::Transform& t = o->transform();
        if (t.position() == s.position) continue;  // standing: leave physics be
        t.setPosition(s.position);
        t.setRotation(engine::quatFromEuler({0.f, std::atan2(s.forward.x, s.forward.z) * kDegrees, 0.f}));
    }
}

// Manager and holder are looked for separately, as the holder need not lie under the manager. An
// inactive holder is passed over and the search goes on, while a manager is taken whether active
// or not.
void removeTraffic(engine::Engine& e, const engine::GameObject* keep) {
    bool manager = false, holder = false;
    for (engine::GameObject* o : e.allObjects()) {
        if (keep && (o == keep || o->isChildOf(*keep))) continue;
        if (!manager && o->getComponent<TrafficManager>()) {
            manager = true;
            e.destroy(*o);
        }
        if (!holder && o->name() == "TrafficHolder" && o->activeInHierarchy()) {
            holder = true;
            e.destroy(*o);
        }
    }
}

}  // namespace traffic
