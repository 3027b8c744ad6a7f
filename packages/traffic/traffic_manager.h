#pragma once
#include <memory>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "packages/traffic/traffic_sim.h"
#include "packages/traffic/traffic_view.h"

namespace engine {
class Engine;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace vehicles {
class PoliceSiren;
}

namespace traffic {

class RoadNetwork;
class TrafficCar;
class TrafficSystem;

// The city's traffic around the player: `count` cars of the `cars` templates under `holder`
// (the object named "TrafficHolder"), driven along the map's road graph (the RoadNetwork above
// this object). Cars farther than `radius` from the player are moved to free lanes near it;
// a car is moved, and a new one made, only out of the world camera's view and more than 60 m
// from the player (without a camera: beyond `sight` or behind the player). Each car is a kinematic body the
// player bumps into; a car the player hits is left to physics for a moment and then glides back onto its
// lane. While the player's siren is on, cars ahead of it pull over and junctions let it through. Destroying
// `holder` removes the traffic; deactivating it hides and holds it.
class TrafficManager : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> holder;
    std::vector<engine::Asset<engine::Template>> cars;
    std::vector<engine::Color> colours;  // body tints, taken in turn
    int count = 40;
    float radius = 130;  // metres around the player
    float sight = 90;    // metres beyond which a new place counts as out of sight
    float nearest = 40;  // metres from the player at least, for a moved car
    int seed = 1;

    TrafficManager() = default;
    // A copy takes the settings; its cars are its own, made once it runs.
    TrafficManager(const TrafficManager& o)
        : engine::Behaviour(o),
          holder(o.holder),
          cars(o.cars),
          colours(o.colours),
          count(o.count),
          radius(o.radius),
          sight(o.sight),
          nearest(o.nearest),
          seed(o.seed) {}
    ~TrafficManager() override;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    // Drive around the player of this traffic component from now on.
    void follow(TrafficSystem& system);
    // Live, active traffic cars.
    int activeCars() const;
    struct CarView {
        engine::Vec3 position{0.f};
        float heading = 0;  // degrees, 0 north, 90 east
        float speed = 0;    // km/h
        float still = 0;    // seconds stood below 1 km/h
    };
    // The live, active traffic cars within `distance` metres of `at` on the ground, in order.
    std::vector<CarView> carsNear(engine::Vec3 at, float distance) const;
    const TrafficSim* sim() const { return sim_.get(); }

  private:
    struct Car {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Rigidbody> body;
        float knocked = 0;  // seconds left to physics, 0 on the lane
    };
    engine::GameObject* player();
    void populate(engine::GameObject& player);
    bool spawn(engine::GameObject& player, bool outOfSight);
    void relocateFar(engine::GameObject& player);
    void knockOnContact(engine::GameObject& player);
    void writePoses();
    // Whether a car at `q` stays unseen by the player at `at` facing `ahead`.
    bool unseen(engine::Vec3 q, engine::Vec3 at, engine::Vec3 ahead);
    TrafficSim::Spacing spacing() const {
        return dense_ ? TrafficSim::Spacing::Dense : TrafficSim::Spacing::Wide;
    }

    std::unique_ptr<TrafficSim> sim_;
    std::vector<Car> cars_;
    engine::Ref<TrafficSystem> system_;
    float reach_ = 0;     // metres: `radius`, or wider while `count` cars do not fit in it
    bool dense_ = false;  // `count` more than the lanes in `radius` hold at the usual spacing
    float search_ = 0;    // seconds to the next look for a traffic component
    TrafficView view_;
    bool viewFresh_ = false;  // view_ taken in this fixed step
    CarSize playerSize_;
    engine::Ref<engine::GameObject> sizedPlayer_;
    engine::Ref<vehicles::PoliceSiren> siren_;  // the player's, looked up with its size
};

// Ends the traffic of a level: the traffic manager's object (with the cars it holds), if there
// is one, and the active object named "TrafficHolder", if there is one; the first of each in
// creation order, passing over those under `keep` (a level built since).
void removeTraffic(engine::Engine& e, const engine::GameObject* keep = nullptr);

}  // namespace traffic
