/*
 * Lets a scenario put a player vehicle into a scene and move it around. The spawn command replaces
 * the level root and the vehicle held by game::Manager, reads the new vehicle's kind from its
 * components and chooses a camera by that kind. The teleport command moves whatever vehicle the
 * Manager holds at that moment, to coordinates or to a named trigger zone, so a vehicle must
 * already be there. Both commands parse their numbers before they touch the scene.
 */
#include "app/vehicle_commands.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "app/scenario.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/manager.h"
#include "game/gameplay/controls_script.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/chase_camera.h"

namespace app {

using Result = ScenarioRunner::Result;

namespace {

// Used only when the game's configuration is absent or names no chase camera.
constexpr const char* kChaseCamera = "templates/cameras/car_controller_cam.json";

// Reads the first string field named "kind" of a component.
class KindReader final : public engine::FieldVisitor {
  public:
    // Meaningful only when `found` is true, which tells an empty kind from having no such field.
    std::string kind;
    bool found = false;
    void visit(std::string_view n, std::string& v) override {
        if (!found && n == "kind") {
            kind = v;
            found = true;
        }
    }
    // The remaining overloads do nothing, so a "kind" field that is not a string is ignored.
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, int&) override {}
    void visit(std::string_view, float&) override {}
    void visit(std::string_view, engine::Vec2&) override {}
    void visit(std::string_view, engine::Vec3&) override {}
    void visit(std::string_view, engine::Vec4&) override {}
    void visit(std::string_view, engine::RefSlot&) override {}
    void visit(std::string_view, engine::AssetSlot&) override {}
    void visit(std::string_view, engine::RecordSlot&) override {}
    void visit(std::string_view, engine::ListSlot&) override {}
};

// The whole text must be a finite number no larger than 1e6 either way. On failure `out` is left
// alone, so an omitted or bad value never half-overwrites a default.
bool number(const std::string& s, float& out) {
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d) || std::abs(d) > 1e6) return false;
    out = static_cast<float>(d);
    return true;
}

// Puts the player vehicle at `pos`, level and facing `heading` (the way it faced without one),
// with no motion.
void place(engine::GameObject& v, engine::Vec3 pos, std::optional<float> turn = std::nullopt) {
    // The old heading has to be read before the rotation is replaced. Only the turn about the
    // vertical axis is kept, so a vehicle lying on its roof comes out upright.
    const float heading = turn ? *turn : engine::headingOf(v.transform().rotation());
    v.transform().setRotation(engine::quatFromEuler({0.f, heading, 0.f}));
    v.transform().setPosition(pos);
    // A body would otherwise carry its old speed and spin into the new place. A vehicle without a
    // rigid body is simply moved.
    if (auto* rb = v.getComponent<engine::Rigidbody>()) {
        rb->setVelocity(engine::Vec3(0.f));
        rb->setAngularVelocity(engine::Vec3(0.f));
    }
}

// Compares the registered type name exactly, so naming a base class does not find the classes
// derived from it.
bool carries(engine::Engine& e, const engine::GameObject& o, const std::string& cls) {
    for (const auto& c : o.components())
        if (!c->destroyPending() && e.types().nameOf(*c) == cls) return true;
    return false;
}

// The trigger zones named by a tag or a behaviour class, live and active, in creation order.
std::vector<engine::Collider*> zonesNamed(engine::Engine& e, const std::string& name) {
    std::vector<engine::Collider*> out;
    for (engine::GameObject* o : e.allObjects()) {
        if (o->destroyPending() || !o->activeInHierarchy()) continue;
        // Each object adds at most one entry, its first usable trigger. The N of a teleport
        // therefore counts objects, not colliders.
        engine::Collider* trigger = nullptr;
        for (auto* c : o->getComponents<engine::Collider>())
            if (c->isTrigger() && c->isActiveAndEnabled() && !c->destroyPending()) {
                trigger = c;
                break;
            }
        if (trigger && (o->tag() == name || carries(e, *o, name))) out.push_back(trigger);
    }
    return out;
}

// The camera a level gives this kind of vehicle: the chase camera for cars and trucks (set up
// for the truck as the level does), none of the level's own for the others.
void giveCamera(engine::Engine& e, const std::string& kind) {
    // The old camera goes before the kind is looked at, so a vehicle that is neither car nor truck
    // ends up with none here. Resetting the reference keeps the Manager from holding on to the
    // destroyed object.
    if (engine::GameObject* old = game::Manager::Camera().get()) e.destroy(*old);
    game::Manager::Camera().reset();
    if (kind != "car" && kind != "truck") return;
    std::shared_ptr<const engine::Template> cam;
    if (game::Manager::config() && game::Manager::config()->cameraOptions.CarControllerCam)
        cam = game::Manager::config()->cameraOptions.CarControllerCam.shared();
    std::string error;
    if (!cam) cam = e.content().loadTemplate(kChaseCamera, error);
    // A camera that cannot be loaded does not fail the spawn; the vehicle is then left without
    // one.
    if (!cam) return;
    engine::GameObject& copy = e.instantiate(*cam);
    game::Manager::Camera() = engine::Ref<engine::GameObject>(&copy);
    auto* chase = copy.getComponentInChildren<vehicles::ChaseCamera>(true);
    // These values suit the truck only; a car keeps what the template sets.
    if (chase && kind == "truck") {
        chase->autoFocus = false;
        chase->thirdPersonDistance = 25;
        chase->thirdPersonHeight = 5;
        chase->minimumFov = 50;
    }
}

}  // namespace

// Visits the components on the root in order, each with a fresh reader, and stops at the first
// that has a string "kind". Children are not searched.
std::string vehicleKind(engine::GameObject& vehicle) {
    for (const auto& c : vehicle.components()) {
        KindReader r;
        c->reflect(r);
        if (r.found) return r.kind;
    }
    return {};
}

void addVehicleCommands(ScenarioRunner& runner, engine::Engine& engine) {
    // A vehicle to drive on a test scene: a fresh level root, the template as the player
    // vehicle with its camera, engine running and body free, as after the play screen's start.
    runner.addCommand(
        "spawn",
        [&engine](const std::vector<Token>& a) {
            const std::string usage = "usage: spawn TEMPLATE X Y Z [HEADING]";
            engine::Vec3 pos;
            float heading = 0;
            // A heading is parsed only when there is a fifth token; with four the vehicle faces
            // heading 0.
            if ((a.size() != 4 && a.size() != 5) || !number(a[1].text, pos.x) || !number(a[2].text, pos.y) ||
                !number(a[3].text, pos.z) || (a.size() == 5 && !number(a[4].text, heading)))
                return Result::fatalError(usage);
            std::string error;
            // Loaded before anything is destroyed, so a wrong template name leaves the current
            // scene as it was.
            auto t = engine.content().loadTemplate(a[0].text, error);
            if (!t) return Result::fatalError("spawn: " + error);

            // Root and vehicle are destroyed separately, which also covers a vehicle that does not
            // sit under the old root.
            if (engine::GameObject* old = game::Manager::gameEngine().get()) engine.destroy(*old);
            if (engine::GameObject* old = game::Manager::stageInstance().get()) engine.destroy(*old);
            engine::GameObject& root = engine.createObject("Game");
            game::Manager::gameEngine() = engine::Ref<engine::GameObject>(&root);
            engine::GameObject& v = engine.instantiate(*t);
            v.setParent(&root);
            game::Manager::stageInstance() = engine::Ref<engine::GameObject>(&v);
            v.addComponent<game::ControlsScript>();
            v.transform().setRotation(engine::quatFromEuler({0.f, heading, 0.f}));
            v.transform().setPosition(pos);

            // The kind is read from live components, so this check can only come once the vehicle
            // has been built and has taken the place of the old one.
            const std::string kind = vehicleKind(v);
            if (kind.empty())
                return Result::fatalError("spawn: " + a[0].text + " has no vehicle controller on its root");
            giveCamera(engine, kind);
            // Only a CarController has its engine started here. Setting the constraints to 0 lifts
            // every lock on the body's movement and rotation.
            if (auto* car = v.getComponent<vehicles::CarController>()) {
                car->StartEngine();
                if (auto* rb = v.getComponent<engine::Rigidbody>()) rb->setConstraints(0);
            }
            return Result::pass();
        },
        false);

    runner.addCommand(
        "teleport",
        [&engine](const std::vector<Token>& a) {
            const std::string usage = "usage: teleport ZONE [N] or teleport X Y Z [HEADING]";
            engine::GameObject* v = game::Manager::stageInstance().get();
            // The number of tokens alone picks the form: three or four are coordinates, one or two
            // are a zone.
            if (a.size() == 3 || a.size() == 4) {
                engine::Vec3 p;
                float heading = 0;
                if (!number(a[0].text, p.x) || !number(a[1].text, p.y) || !number(a[2].text, p.z) ||
                    (a.size() == 4 && !number(a[3].text, heading)))
                    return Result::fatalError(usage);
                if (!v || v->destroyPending())
                    return Result::fatalError("teleport: there is no player vehicle");
                // A missing heading is passed on as nullopt and not as 0, because 0 would turn the
                // vehicle while nullopt keeps the way it faces.
                place(*v, p, a.size() == 4 ? std::optional<float>(heading) : std::nullopt);
                return Result::pass();
            }
            if (a.empty() || a.size() > 2) return Result::fatalError(usage);
            float n = 0;
            // N counts from zero and is 0 when left out. Refusing negatives and fractions here is
            // what makes the cast to an index below valid.
            if (a.size() == 2 && (!number(a[1].text, n) || n < 0 || n != std::floor(n)))
                return Result::fatalError(usage);
            if (!v || v->destroyPending()) return Result::fatalError("teleport: there is no player vehicle");
            const auto zones = zonesNamed(engine, a[0].text);
            const auto index = static_cast<std::size_t>(n);
            // With three zones N may be 0 to 2. An empty list always ends here, since even index 0
            // is too large.
            if (index >= zones.size())
                return Result::fatalError("teleport: " + std::to_string(zones.size()) +
                                          " live, active zone(s) named " + a[0].text + ", no zone " +
                                          std::to_string(index));
            const engine::Collider& z = *zones[index];
            // The collider's centre is relative to its object, so it is converted to world space:
            // centre (0, 2, 0) on an unrotated, unscaled object at (10, 0, 0) gives (10, 2, 0).
            place(*v, z.gameObject().transform().transformPoint(z.center()));
            return Result::pass();
        },
        false);
}

}  // namespace app
