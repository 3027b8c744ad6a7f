// The city's traffic in a level: the map's traffic manager keeps its cars around the player of
// the traffic component, hides them with "TrafficHolder" and removes them with its object.
#include "packages/traffic/traffic_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicles/car_controller.h"
#include "packages/vehicles/police_siren.h"

namespace {

using namespace engine;

class TrafficManagerTest : public ::testing::Test {
  protected:
    Engine engine{{CP_CONTENT_DIR, {}}};
    Ref<GameObject> map, player, screen;

    TrafficManagerTest() {
        app::registerEverything(engine);
        engine.log().setSink(nullptr);
        std::string error;
        auto t = engine.content().loadTemplate("templates/city/map.json", error);
        EXPECT_TRUE(t) << error;
        map = Ref<GameObject>(&engine.instantiate(*t));
        // A car-sized stand-in for the player's vehicle, moved by the test, on the avenue by
        // the police station heading north.
        GameObject& p = engine.createObject("Player");
        p.setTag("Player");
        p.addComponent<Rigidbody>().setIsKinematic(true);
        auto& box = p.addComponent<BoxCollider>();
        box.setSize({1.9f, 1.2f, 4.4f});
        box.setCenter({0.f, 0.9f, 0.f});
        p.transform().setPosition({5.25f, 0.f, -120.f});
        player = Ref<GameObject>(&p);
        // The play screen's traffic component, enabled with the player as the screen does.
        GameObject& s = engine.createObject("Screen");
        auto& tc = s.addComponent<traffic::TrafficSystem>();
        tc.setEnabled(false);
        tc.player = player;
        tc.setEnabled(true);
        screen = Ref<GameObject>(&s);
    }

    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60.f + 0.5f); i < n; ++i) engine.step(1.0 / 60.0);
    }
    traffic::TrafficManager& manager() { return *engine.findObjectOfType<traffic::TrafficManager>(true); }
    int near(float radius) {
        int n = 0;
        const Vec3 p = player->transform().position();
        for (auto* c : engine.findObjectsOfType<traffic::TrafficCar>()) {
            const Vec3 q = c->gameObject().transform().position();
            n += glm::length(Vec2(q.x - p.x, q.z - p.z)) <= radius;
        }
        return n;
    }
};

TEST_F(TrafficManagerTest, KeepsItsCountAroundThePlayerWhereverItGoes) {
    seconds(1);
    const int count = manager().count;
    ASSERT_GT(count, 0);
    EXPECT_EQ(manager().activeCars(), count);
    EXPECT_EQ(near(manager().radius * 1.05f), count);
    // Nothing that looks for the player's vehicle or its siren finds a traffic car.
    EXPECT_EQ(engine.findObjectOfType<vehicles::CarController>(), nullptr);
    EXPECT_EQ(engine.findObjectOfType<vehicles::PoliceSiren>(), nullptr);
    EXPECT_EQ(engine.findAllWithTag("Player").size(), 1u);

    // Far across the city: the cars left behind come round to the new place, spread over
    // its lanes as their lengths go: beyond sight (where cars are moved to all round), the
    // nearer and the farther half of the ring round the player each hold at least half their
    // share.
    const Vec3 there{-73.25f, 0.f, 120.f};
    player->transform().setPosition(there);
    seconds(3);
    EXPECT_EQ(manager().activeCars(), count);
    EXPECT_EQ(near(manager().radius * 1.05f), count);
    const float inner = manager().sight, middle = (inner + manager().radius) / 2, outer = manager().radius;
    const auto* sim = manager().sim();
    const float nearLanes = sim->laneLengthWithin(there, middle) - sim->laneLengthWithin(there, inner);
    const float farLanes = sim->laneLengthWithin(there, outer) - sim->laneLengthWithin(there, middle);
    const float nearCars = static_cast<float>(near(middle) - near(inner));
    const float farCars = static_cast<float>(near(outer) - near(middle));
    const float perMetre = (nearCars + farCars) / (nearLanes + farLanes);
    EXPECT_GE(nearCars, 0.5f * perMetre * nearLanes) << nearCars << " near, " << farCars << " far";
    EXPECT_GE(farCars, 0.5f * perMetre * farLanes) << nearCars << " near, " << farCars << " far";
    // And they drive: over a while most of them have moved.
    std::vector<Vec3> before;
    for (auto* c : engine.findObjectsOfType<traffic::TrafficCar>())
        before.push_back(c->gameObject().transform().position());
    seconds(5);
    int moved = 0;
    auto cars = engine.findObjectsOfType<traffic::TrafficCar>();
    for (std::size_t i = 0; i < cars.size(); ++i)
        moved += glm::distance(cars[i]->gameObject().transform().position(), before[i]) > 5.f;
    EXPECT_GT(moved, count / 2);
}

TEST_F(TrafficManagerTest, TrafficWearsCivilianColoursOnCivilianCars) {
    seconds(0.5f);
    const auto& palette = manager().colours;
    ASSERT_FALSE(palette.empty());
    int cars = 0;
    for (auto* c : engine.findObjectsOfType<traffic::TrafficCar>()) {
        ++cars;
        bool tinted = false;
        for (auto* r : c->gameObject().getComponentsInChildren<MeshRenderer>(true)) {
            const std::string& part = r->gameObject().name();
            EXPECT_NE(part.rfind("Siren", 0), 0u) << "no light bar on a traffic car";
            if (part != "Body") continue;
            EXPECT_NE(r->model().path().find("civilian_"), std::string::npos) << r->model().path();
            tinted = std::find(palette.begin(), palette.end(), r->colour()) != palette.end();
        }
        EXPECT_TRUE(tinted) << "a body colour of the traffic's palette";
    }
    EXPECT_EQ(cars, manager().count);
}

TEST_F(TrafficManagerTest, DenseTrafficIsPlacedWhole) {
    // More cars than the lanes within the radius hold at a new car's spacing: they spread wider.
    manager().count = 640;
    seconds(0.5f);
    EXPECT_EQ(manager().activeCars(), 640);
    const auto& cars = manager().sim()->cars();
    int overlapping = 0;
    for (std::size_t i = 0; i < cars.size(); ++i)
        for (std::size_t k = i + 1; k < cars.size(); ++k)
            overlapping += traffic::TrafficSim::overlap(cars[i].position, cars[i].forward, cars[i].size,
                                                        cars[k].position, cars[k].forward, cars[k].size);
    EXPECT_EQ(overlapping, 0);
}

TEST_F(TrafficManagerTest, HidingTrafficHolderHoldsItAndDestroyingTheManagerRemovesIt) {
    seconds(1);
    GameObject* holder = engine.find("TrafficHolder");
    ASSERT_NE(holder, nullptr);
    ASSERT_GT(manager().activeCars(), 0);
    const Vec3 at = engine.findObjectOfType<traffic::TrafficCar>()->gameObject().transform().position();
    holder->setActive(false);
    seconds(2);
    EXPECT_EQ(manager().activeCars(), 0);
    EXPECT_EQ(engine.findObjectOfType<traffic::TrafficCar>(), nullptr);
    holder->setActive(true);
    EXPECT_EQ(engine.findObjectOfType<traffic::TrafficCar>()->gameObject().transform().position(), at);
    seconds(1);
    EXPECT_EQ(manager().activeCars(), manager().count);

    // What the level's end does: the manager's object and the holder go, and every car with them.
    traffic::removeTraffic(engine);
    seconds(0.1f);
    EXPECT_EQ(engine.findObjectOfType<traffic::TrafficManager>(true), nullptr);
    EXPECT_EQ(engine.find("TrafficHolder"), nullptr);
    EXPECT_EQ(engine.findObjectOfType<traffic::TrafficCar>(true), nullptr);
    // Already gone: nothing more to do, and nothing breaks.
    traffic::removeTraffic(engine);
    seconds(0.1f);
}

TEST_F(TrafficManagerTest, NoPlayerNoTraffic) {
    screen->getComponent<traffic::TrafficSystem>()->setEnabled(false);
    seconds(2);
    EXPECT_EQ(manager().activeCars(), 0);
}

}  // namespace

namespace {

TEST_F(TrafficManagerTest, AHitCarIsLeftToPhysicsAndThenGlidesBackOntoItsLane) {
    seconds(1);
    // The player's car, a body of its own, driven into the back of the first traffic car.
    auto* rb = player->getComponent<Rigidbody>();
    rb->setIsKinematic(false);
    rb->setMass(1300);
    rb->setConstraints(Rigidbody::FreezeRotation);
    auto* car = engine.findObjectOfType<traffic::TrafficCar>();
    ASSERT_NE(car, nullptr);
    auto* body = car->gameObject().getComponent<Rigidbody>();
    bool knocked = false;
    for (int i = 0; i < 60 * 4 && !knocked; ++i) {
        const Transform& t = car->gameObject().transform();
        if (i == 0) {
            player->transform().setPosition(t.position() - t.forward() * 7.f + Vec3(0, 0.05f, 0));
            player->transform().setRotation(t.rotation());
        }
        rb->setVelocity(glm::normalize(t.position() - player->transform().position()) * 12.f);
        engine.step(1.0 / 60.0);
        knocked = !body->isKinematic();
    }
    ASSERT_TRUE(knocked) << "the hit car turned dynamic";
    rb->setVelocity(Vec3(0.f));
    rb->setIsKinematic(true);
    seconds(10);
    EXPECT_TRUE(body->isKinematic()) << "and settled back";
    EXPECT_FALSE(manager().sim()->car(car->index).released);
    const auto lane = manager().sim()->graph().nearest(car->gameObject().transform().position());
    EXPECT_LT(lane.distance, 0.05f) << "on a lane again";
}

TEST_F(TrafficManagerTest, NoCarIsMovedOrMadeInTheCamerasViewOrNearThePlayer) {
    // A chase view behind the player, who drives north up the avenue, jumps across the city
    // and drives on. Every frame, a car that appears or jumps does so out of the view and more
    // than 60 m away, and it was out of view where it came from.
    GameObject& eye = engine.createObject("Eye");
    auto& cam = eye.addComponent<Camera>();
    cam.setFieldOfView(60);
    auto place = [&] {
        const Vec3 p = player->transform().position();
        eye.transform().setPosition(p + Vec3(0, 3.f, -8.f));
        eye.transform().setEulerAngles({8, 0, 0});
    };
    const Vec2 size = engine.service<RenderScene>().sizeFor(cam);
    auto inView = [&](const GameObject& car) {
        const Transform& t = car.transform();
        for (float along : {-2.4f, 2.4f})
            for (float up : {0.f, 1.6f}) {
                const Vec3 s =
                    cam.worldToScreenPoint(t.position() + t.forward() * along + Vec3(0, up, 0), size);
                if (s.z > 0 && s.z < cam.farClip() && s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y)
                    return true;
            }
        return false;
    };
    place();
    seconds(1);                                               // the level's first cars may stand anywhere
    std::map<const GameObject*, std::pair<Vec3, bool>> seen;  // position and in view, last frame
    int jumps = 0, problems = 0;
    for (int frame = 0; frame < 60 * 50; ++frame) {
        Vec3 p = player->transform().position();
        if (frame == 60 * 25) p = Vec3(-73.25f, 0.f, -150.f);  // across the city
        player->transform().setPosition(p + Vec3(0, 0, 8.f / 60.f));
        place();
        engine.step(1.0 / 60.0);
        const Vec3 now = player->transform().position();
        for (auto* c : engine.findObjectsOfType<traffic::TrafficCar>()) {
            const GameObject& o = c->gameObject();
            const Vec3 q = o.transform().position();
            const bool view = inView(o);
            const auto it = seen.find(&o);
            const bool jumped = it == seen.end() || glm::distance(it->second.first, q) > 6.f;
            if (jumped && frame > 0) {
                ++jumps;
                const float d = glm::length(Vec2(q.x - now.x, q.z - now.z));
                const bool cameFromView = it != seen.end() && it->second.second;
                if (view || d <= 60.f || cameFromView) {
                    ++problems;
                    ADD_FAILURE() << "frame " << frame << ": a car put at " << q.x << ", " << q.z << " (" << d
                                  << " m" << (view ? ", in view" : "")
                                  << (cameFromView ? ", from the view" : "") << ")";
                }
            }
            seen[&o] = {q, view};
        }
        if (problems > 3) break;
    }
    EXPECT_GT(jumps, 10) << "cars were moved round the player after the jump";
    EXPECT_EQ(manager().activeCars(), manager().count);
    EXPECT_GE(near(manager().radius * 1.05f), manager().count * 3 / 4) << "the traffic came along";
}

}  // namespace
