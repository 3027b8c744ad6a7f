/*
 * Keeps count of the frames in which a following camera's near plane touched something, so that a
 * script can demand that none did. One LensWatch is shared by a frame callback and two commands:
 * lens watch resets and arms it, the callback adds to it, and expect lens clear reads the totals
 * without changing them.
 */
#include "app/lens_commands.h"

#include <memory>
#include <string>

#include "app/scenario.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "game/core/manager.h"
#include "packages/vehicles/camera_lens.h"
#include "packages/vehicles/vehicle_scene.h"

namespace app {

using Result = ScenarioRunner::Result;

namespace {

// What the watch saw since `lens watch`.
struct LensWatch {
    bool on = false;
    long frames = 0;    // frames with a following camera checked
    long touched = 0;   // of which the rectangle touched something
    std::string first;  // the first thing it touched, and when
};

// The stage instance serves only when the vehicle scene has no active player vehicle, and not once
// its destruction is pending. With neither, the result is null.
const engine::GameObject* followedVehicle(engine::Engine& e) {
    if (engine::GameObject* v = e.service<vehicles::VehicleScene>().activePlayerVehicle()) return v;
    engine::GameObject* v = game::Manager::stageInstance().get();
    return v && !v->destroyPending() ? v : nullptr;
}

void check(engine::Engine& e, LensWatch& w) {
    auto* world = e.findService<engine::PhysicsWorld>();
    auto* scene = e.findService<engine::RenderScene>();
    if (!w.on || !world || !scene) return;
    const engine::GameObject* own = followedVehicle(e);
    bool counted = false;
    for (const engine::Camera* cam : scene->camerasInDepthOrder()) {
        if (!cam->hasFollowedPoint() || !cam->isActiveAndEnabled()) continue;
        counted = true;
        const engine::GameObject* hit =
            vehicles::nearPlaneTouch(*world, *cam, vehicles::screenAspect(*cam), own);
        if (!hit) continue;
        // The break below stops at the first touch, so a frame adds at most one here however many
        // cameras touch. The text is built before frames is raised, so a touch in the first
        // counted frame reads "at watched frame 0".
        if (w.touched++ == 0)
            w.first = cam->gameObject().name() + " touched " + hit->name() + " at watched frame " +
                      std::to_string(w.frames);
        break;
    }
    // Frames without an active following camera are left out, so a count of 0 means that nothing
    // was checked.
    if (counted) ++w.frames;
}

}  // namespace

void addLensCommands(ScenarioRunner& runner, engine::Engine& engine) {
    // The three callbacks hold the same object. It is overwritten in place by lens watch, so they
    // all see the reset, and a second lens watch starts again from zero.
    auto watch = std::make_shared<LensWatch>();
    runner.addFrameWatch([&engine, watch] { check(engine, *watch); });
    runner.addCommand(
        "lens",
        [watch](const std::vector<Token>& a) {
            if (a.size() != 1 || a[0].text != "watch") return Result::fatalError("usage: lens watch");
            *watch = LensWatch{};
            watch->on = true;
            return Result::pass();
        },
        false);
    runner.addCommand(
        "expect lens",
        [watch](const std::vector<Token>& a) {
            if (a.size() != 1 || a[0].text != "clear") return Result::fatalError("usage: expect lens clear");
            if (!watch->on) return Result::fatalError("expect lens clear: no lens watch before it");
            if (watch->frames == 0) return Result::fail("expect lens clear: no following camera was watched");
            if (watch->touched)
                return Result::fail("expect lens clear: " + std::to_string(watch->touched) + " of " +
                                    std::to_string(watch->frames) +
                                    " frames touched; first: " + watch->first);
            return Result::pass();
        },
        true);
}

}  // namespace app
