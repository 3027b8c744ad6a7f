#include "app/route_commands.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "app/flight_pilot.h"
#include "app/key_autopilot.h"
#include "app/scenario.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/manager.h"
#include "game/gameplay/game_play_manager.h"
#include "packages/helicopter/helicopter_controller.h"
#include "packages/helicopter/ring_sequence.h"
#include "packages/minimap/route.h"
#include "packages/minimap/route_follower.h"
#include "packages/vehicles/player_input.h"
#include "packages/vehicles/vehicle_scene.h"

namespace app {

using Result = ScenarioRunner::Result;

namespace {

engine::GameObject* playerVehicle(engine::Engine& e) {
    if (engine::GameObject* v = e.service<vehicles::VehicleScene>().activePlayerVehicle()) return v;
    engine::GameObject* v = game::Manager::stageInstance().get();
    return v && !v->destroyPending() ? v : nullptr;
}

constexpr const char* kMarker = "RouteTarget";

// Real seconds the autopilot waits for game time to move before it gives up.
constexpr double kStandstill = 1.0;

// Tells when game time has stood still for kStandstill real seconds (a pause the script left on).
class StandstillWatch {
  public:
    explicit StandstillWatch(const engine::Engine& e)
        : engine_(e), lastGame_(e.time().time), stillSince_(e.time().realtimeSinceStartup) {}
    bool stoodStill() {
        const double now = engine_.time().realtimeSinceStartup;
        if (engine_.time().time > lastGame_) {
            lastGame_ = engine_.time().time;
            stillSince_ = now;
            return false;
        }
        return now - stillSince_ >= kStandstill;
    }

  private:
    const engine::Engine& engine_;
    double lastGame_, stillSince_;
};
// Game seconds held behind a body before the autopilot backs off, how long it reverses and
// how long it then waits.
constexpr double kHeldTooLong = 5.0;
constexpr double kBackOff = 2.0;
constexpr double kLetPass = 2.5;

// Where a ring or a zone is: the middle of its trigger.
engine::Vec3 middleOf(engine::GameObject& o) {
    for (engine::Collider* c : o.getComponents<engine::Collider>())
        if (c->isTrigger()) return o.transform().transformPoint(c->center());
    return o.transform().position();
}

// The armed ring of the course, or once every ring is passed its finish: a zone to land in
// (a finish zone) or a gate to fly through. None when the course has no goal left.
std::optional<FlightGoal> nextGoal(const helicopter::RingSequence& course) {
    engine::GameObject* target = course.finished()
                                     ? course.finalTarget.get()
                                     : course.rings[static_cast<std::size_t>(course.armed)].get();
    if (!target || target->destroyPending()) return std::nullopt;
    FlightGoal g;
    g.point = middleOf(*target);
    g.land = course.finished() && target->compareTag("Levelcomplete");
    if (!g.land) g.axis = target->transform().forward();
    return g;
}

FlightState flightStateOf(const engine::GameObject& v, const helicopter::HelicopterController& heli) {
    FlightState s;
    s.position = v.transform().position();
    s.headingDeg = engine::headingOf(v.transform().rotation());
    if (const auto* rb = v.getComponent<engine::Rigidbody>()) {
        s.velocity = rb->velocity();
        s.yawRateDeg = glm::degrees(rb->angularVelocity().y);
    }
    s.grounded = heli.grounded();
    return s;
}

// The frame loop both drives share: `frame` sets this frame's wishes, then one frame runs, for
// `seconds` of game time, up to the runner's frame limit or a quit. Game time standing still
// (a pause the script left on) fails it. The autopilot's hands come off at the end.
Result pilot(engine::Engine& engine, ScenarioRunner& runner, double seconds, KeyAutopilot& keys,
             const std::function<void()>& frame) {
    const double startGame = engine.time().time;
    StandstillWatch standstill(engine);
    Result result = Result::pass();
    for (long n = 0; engine.time().time - startGame < seconds; ++n) {
        if (n >= ScenarioRunner::kMaxFrames || engine.app().quitRequested()) break;
        frame();
        runner.runFrames(1);
        if (standstill.stoodStill()) {
            result = Result::fail("drive: game time stood still for a second (paused?)");
            break;
        }
    }
    engine.service<vehicles::PlayerInput>().clear(vehicles::InputSource::Autopilot);
    keys.release();
    return result;
}

// Flies the player's helicopter through the course's armed rings in order, then to its finish,
// for `seconds` of game time; with `withKeys` through the bound flight keys alone.
Result flyCourse(engine::Engine& engine, ScenarioRunner& runner, double seconds, bool withKeys) {
    auto& input = engine.service<vehicles::PlayerInput>();
    KeyAutopilot keys(engine);
    return pilot(engine, runner, seconds, keys, [&] {
        engine::GameObject* v = playerVehicle(engine);
        auto* heli = v ? v->getComponent<helicopter::HelicopterController>() : nullptr;
        auto* course = engine.findObjectOfType<helicopter::RingSequence>();
        // A completed level needs no more flying (a gate flown through stays the goal).
        const game::GamePlayManager* screen = game::GamePlayManager::instance().get();
        const bool done = screen && screen->levelCompleted();
        const std::optional<FlightGoal> goal = heli && course && !done ? nextGoal(*course) : std::nullopt;
        if (goal) {
            FlightPilot pilot;
            pilot.maxForwardSpeed = heli->maxForwardSpeed;
            pilot.maxBackSpeed = heli->maxBackSpeed;
            const FlightWish wish = pilot.fly(flightStateOf(*v, *heli), *goal);
            if (withKeys)
                keys.fly(wish);
            else
                input.setFlight(vehicles::InputSource::Autopilot, wish.input);
        } else {
            // The course went or the level is over (or the helicopter was left): hands off.
            keys.release();
            input.clear(vehicles::InputSource::Autopilot);
        }
    });
}

}  // namespace

void addRouteCommands(ScenarioRunner& runner, engine::Engine& engine) {
    runner.setStateField("route", [&engine] {
        const minimap::Route* r = minimap::activeRoute(engine);
        if (!r) return nlohmann::ordered_json(nullptr);
        return nlohmann::ordered_json(std::round(static_cast<double>(r->remaining()) * 10) / 10);
    });

    runner.addCommand(
        "route",
        [&engine](const std::vector<Token>& a) {
            const std::string usage = "usage: route TARGET or route X Y Z";
            engine::GameObject* target = nullptr;
            if (a.size() == 3) {
                engine::Vec3 p;
                float* out[3] = {&p.x, &p.y, &p.z};
                for (std::size_t i = 0; i < 3; ++i) {
                    char* end = nullptr;
                    const double d = std::strtod(a[i].text.c_str(), &end);
                    if (end != a[i].text.c_str() + a[i].text.size() || !std::isfinite(d) || std::abs(d) > 1e6)
                        return Result::fatalError(usage);
                    *out[i] = static_cast<float>(d);
                }
                // A marker of its own, under the level root so that it goes with the level.
                target = engine.find(kMarker);
                if (!target) target = &engine.createObject(kMarker, game::Manager::gameEngine().get());
                target->transform().setPosition(p);
            } else if (a.size() == 1) {
                target = engine.find(a[0].text);
                if (!target) return Result::fatalError("route: no object named " + a[0].text);
            } else {
                return Result::fatalError(usage);
            }
            engine::GameObject* v = playerVehicle(engine);
            if (!v) return Result::fatalError("route: there is no player vehicle");
            auto* route = dynamic_cast<minimap::Route*>(findByClass(engine, "Route", false));
            if (!route) return Result::fatalError("route: there is no Route in the scene");
            route->startingPoint = engine::Ref<engine::GameObject>(v);
            route->destinationPoint = engine::Ref<engine::GameObject>(target);
            route->gameObject().setActive(true);
            route->refresh();
            if (!route->active()) return Result::fail("route: no way along the roads to " + target->name());
            return Result::pass();
        },
        false);

    runner.addCommand(
        "drive",
        [&engine, &runner](const std::vector<Token>& a) {
            char* end = nullptr;
            const bool withKeys = a.size() == 2 && a[1].text == "keys" && !a[1].quoted;
            const double seconds = (a.size() == 1 || withKeys) ? std::strtod(a[0].text.c_str(), &end) : -1;
            if ((a.size() != 1 && !withKeys) || end != a[0].text.c_str() + a[0].text.size() ||
                !(seconds >= 0) || seconds > 3600)
                return Result::fatalError("usage: drive S [keys] (game seconds, 0 to 3600)");
            // A helicopter flies its ring course; every other vehicle drives its route.
            if (engine::GameObject* v = playerVehicle(engine);
                v && v->getComponent<helicopter::HelicopterController>()) {
                if (!engine.findObjectOfType<helicopter::RingSequence>())
                    return Result::fail("drive: the helicopter has no ring course to fly");
                return flyCourse(engine, runner, seconds, withKeys);
            }
            if (!minimap::activeRoute(engine)) return Result::fail("drive: there is no active route");
            auto& input = engine.service<vehicles::PlayerInput>();
            minimap::RouteFollower follower;
            KeyAutopilot keys(engine);
            // Waiting nose to nose with traffic that waits for us in turn, or a nose pressed into a
            // post, would never end: after a while the autopilot backs off, as a player would.
            double heldSince = -1, backingSince = 0;
            bool backing = false;
            return pilot(engine, runner, seconds, keys, [&] {
                engine::GameObject* v = playerVehicle(engine);
                minimap::Route* route = minimap::activeRoute(engine);
                if (v && route) {
                    minimap::RoutePath path = route->path();
                    const float gap = minimap::gapAhead(engine, *v, follower.aimDirection());
                    const double now = engine.time().time;
                    const auto pose = minimap::poseOf(*v);
                    const float speed = pose.speedKmh;
                    vehicles::DriveInput in = follower.drive(path, pose, gap);
                    // Held nose to nose with a body, or pressing into something with the throttle.
                    const bool held = std::fabs(speed) < 2.f &&
                                      ((gap >= 0 && gap < follower.stopGap + 2.f) || in.throttle > 0.3f);
                    if (!held)
                        heldSince = -1;
                    else if (heldSince < 0)
                        heldSince = now;
                    if (backing && now - backingSince > kBackOff + kLetPass) backing = false;
                    if (!backing && heldSince >= 0 && now - heldSince > kHeldTooLong) {
                        backing = true;
                        backingSince = now;
                        heldSince = -1;
                    }
                    if (backing) {
                        // Back up a car's length (the brake held at rest reverses), then let it pass.
                        in = {};
                        if (now - backingSince <= kBackOff) in.brake = 1;
                    }
                    if (withKeys)
                        keys.drive(in, speed);
                    else
                        input.setDrive(vehicles::InputSource::Autopilot, in);
                } else if (withKeys) {
                    keys.release();
                } else {
                    // The route went (the level ended, a vehicle was exchanged): hold still.
                    vehicles::DriveInput hold;
                    hold.handbrake = true;
                    input.setDrive(vehicles::InputSource::Autopilot, hold);
                }
            });
        },
        false);
}

}  // namespace app
