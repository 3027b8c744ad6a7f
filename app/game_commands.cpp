/*
 * Connects scenario scripts to the running game: they can read the screen, the play screen, the
 * player vehicle and the traffic as JSON, check the class of a screen, or run a static operation.
 * The state fields are callbacks that look the game's objects up afresh whenever they are asked,
 * so no object found in one call is kept for the next. Callbacks that need the engine hold it by
 * reference, so it has to outlive their last use. The vehicle commands are registered from here
 * too.
 */
#include "app/game_commands.h"

#include <cmath>

#include "app/scenario.h"
#include "app/vehicle_commands.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/binding.h"
#include "game/core/manager.h"
#include "game/core/popup_screen.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/game_play_manager.h"
#include "packages/traffic/traffic_manager.h"

namespace app {

using nlohmann::ordered_json;

namespace {

// A null component gives "none", while a live one whose type has no name gives "?". A script that
// expects none therefore does not match a screen of an unnamed type.
std::string classOf(engine::Engine& e, engine::Component* c) {
    if (!c) return "none";
    const std::string n = e.types().nameOf(*c);
    return n.empty() ? "?" : n;
}

// GamePlayManager is asked first and wins if both exist; BikeGameManager counts only when the
// first is null.
engine::Component* playScreen() {
    if (auto* g = game::Manager::GamePlayManager().get()) return g;
    if (auto* b = game::Manager::BikeGameManager().get()) return b;
    return nullptr;
}

// Null when there is no vehicle or its destruction is pending, so a script does not read one that
// is on its way out.
ordered_json vehicleState() {
    engine::GameObject* v = game::Manager::stageInstance().get();
    if (!v || v->destroyPending()) return nullptr;
    const engine::Vec3 p = v->transform().position();
    double speed = 0;
    // A vehicle without a Rigidbody reports 0. The factor turns metres per second into km/h, so a
    // velocity of length 10 reads as 36. The length has no sign: reversing gives a positive speed
    // as well.
    if (auto* body = v->getComponent<engine::Rigidbody>()) speed = glm::length(body->velocity()) * 3.6;
    auto round3 = [](double x) { return std::round(x * 1000.0) / 1000.0; };
    // Headings in [0, 360): a hair below 360 reads as 0.
    double heading = round3(engine::headingOf(v->transform().rotation()));
    // Tested after the rounding, since that is what can produce 360: 359.9996 rounds to 360 and
    // becomes 0, while 359.9994 rounds to 359.999 and stays.
    if (heading >= 360.0) heading -= 360.0;
    const std::string kind = vehicleKind(*v);
    return ordered_json{{"kind", kind.empty() ? ordered_json(nullptr) : ordered_json(kind)},
                        {"position", {round3(p.x), round3(p.y), round3(p.z)}},
                        {"heading", heading},
                        {"speed", round3(speed)}};
}

ScenarioRunner::Result expectClass(const char* what, const std::string& want, const std::string& got) {
    if (want == got) return ScenarioRunner::Result::pass();
    return ScenarioRunner::Result::fail(std::string(what) + " " + want + ", found " + got);
}

}  // namespace

void addGameCommands(ScenarioRunner& runner, engine::Engine& engine) {
    runner.setStateField(
        "screen", [&engine] { return ordered_json(classOf(engine, game::Manager::currentScreen().get())); });
    runner.setStateField("play", [&engine] { return ordered_json(classOf(engine, playScreen())); });
    runner.setStateField("index", [] { return ordered_json(game::Manager::Index()); });
    runner.setStateField("vehicle", [] { return vehicleState(); });
    // Live traffic cars that are out on the streets (none while "TrafficHolder" is hidden).
    runner.setStateField("traffic", [&engine] {
        int n = 0;
        for (auto* m : engine.findObjectsOfType<traffic::TrafficManager>(true)) n += m->activeCars();
        return ordered_json(n);
    });
    // The traffic cars within 60 m of the player vehicle (none without one).
    runner.setStateField("trafficNear", [&engine] {
        ordered_json list = ordered_json::array();
        engine::GameObject* v = game::Manager::stageInstance().get();
        // Without a vehicle this field is an empty array, whereas the vehicle field is null.
        if (!v || v->destroyPending()) return list;
        auto round3 = [](double x) { return std::round(x * 1000.0) / 1000.0; };
        // The cars of all managers go into one list, manager by manager. A heading from 359.9995
        // up would round to 360, so it is replaced by 0 before the rounding.
        for (auto* m : engine.findObjectsOfType<traffic::TrafficManager>(true))
            for (const auto& c : m->carsNear(v->transform().position(), 60.f))
                list.push_back(
                    {{"position", {round3(c.position.x), round3(c.position.y), round3(c.position.z)}},
                     {"heading", round3(c.heading >= 359.9995f ? 0.f : c.heading)},
                     {"speed", round3(c.speed)},
                     {"still", round3(c.still)}});
        return list;
    });

    runner.addCommand(
        "expect screen",
        [&engine](const std::vector<Token>& a) {
            if (a.size() != 1) return ScenarioRunner::Result::fatalError("usage: expect screen CLASS|none");
            return expectClass("screen", a[0].text, classOf(engine, game::Manager::currentScreen().get()));
        },
        true);
    // A developer's shortcut into the game's flow without the menus: runs a static operation
    // registered for controls (such as Manager.PreLoadAssets) as a bound control would.
    runner.addCommand(
        "call",
        [&engine](const std::vector<Token>& a) {
            const std::string usage = "usage: call CLASS.OP [ARG]";
            if (a.empty() || a.size() > 2) return ScenarioRunner::Result::fatalError(usage);
            const std::string& what = a[0].text;
            const auto dot = what.find('.');
            // The first dot splits the name and both sides need text: "Manager.PreLoadAssets"
            // gives class Manager and operation PreLoadAssets, while ".Op" and "Class." get the
            // usage message.
            if (dot == std::string::npos || dot == 0 || dot + 1 == what.size())
                return ScenarioRunner::Result::fatalError(usage);
            engine::Binding b;
            b.className = what.substr(0, dot);
            b.op = what.substr(dot + 1);
            if (a.size() == 2) b.arg = a[1].text;
            // Looked up before the call, so a mistyped name is a fatal error with its own message.
            // A pass then says only that the operation was found and invoked, not what came of it.
            if (!engine.types().findStaticOp(b.className, b.op))
                return ScenarioRunner::Result::fatalError("no static operation " + what);
            b.invoke(engine);
            return ScenarioRunner::Result::pass();
        },
        false);
    addVehicleCommands(runner, engine);
    runner.addCommand(
        "expect play",
        [&engine](const std::vector<Token>& a) {
            if (a.size() != 1) return ScenarioRunner::Result::fatalError("usage: expect play CLASS|none");
            return expectClass("play screen", a[0].text, classOf(engine, playScreen()));
        },
        true);
}

}  // namespace app
