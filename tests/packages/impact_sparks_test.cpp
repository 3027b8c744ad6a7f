// Sparks on a hard hit: a car driven into a wall throws a short burst where it struck; a soft
// knock throws none.
#include "packages/vehicles/impact_sparks.h"

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "vehicle_fixture.h"

namespace vehicletest {

using namespace engine;

TEST_F(VehicleTest, AHardHitThrowsSparksWhereItStruckAndASoftOneNone) {
    const float wallZ = 40.f;
    GameObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({0.f, 1.f, wallZ});
    wall.addComponent<BoxCollider>().setSize({400.f, 2.f, 1.f});
    struct Case {
        float gap;  // metres from the wall at the start
        float kmh;  // up to this speed, then coasting in; 0: the throttle held all the way
        bool sparks;
    } cases[] = {{30.f, 60.f, true}, {4.5f, 0.f, false}};
    float x = -100;
    for (const Case& c : cases) {
        GameObject& v = spawn("templates/vehicles/car_0.json", {x, 0.f, wallZ - c.gap});
        x += 100;
        auto* sparks = v.getComponent<vehicles::ImpactSparks>();
        ASSERT_TRUE(sparks) << "the car's template carries its sparks";
        car(v).StartEngine();
        frames(20);
        // Towards the wall at the case's speed, then coasting into it (a nudge from close by
        // with the throttle held).
        const float front = v.transform().position().z;
        key("W", true);
        for (int i = 0; i < 60 * 20 && c.kmh > 0 && car(v).speedKmh() < c.kmh; ++i) frames(1);
        if (c.kmh > 0) key("W", false);
        int hitFrame = -1;
        std::size_t most = 0;
        for (int i = 0; i < 60 * (c.sparks ? 8 : 2) && hitFrame < 0; ++i) {
            frames(1);
            if (sparks->bursts() > 0) hitFrame = i;
            most = std::max(most, sparks->alive());
        }
        key("W", false);
        if (!c.sparks) {
            EXPECT_EQ(sparks->bursts(), 0) << "a nudge";
            EXPECT_GT(v.transform().position().z, front + 1.f) << "it did reach the wall";
            engine.destroy(v);
            frames(1);
            continue;
        }
        ASSERT_GE(hitFrame, 0) << c.kmh << " km/h: no sparks";
        EXPECT_NEAR(sparks->lastHitPoint().z, wallZ - 0.5f, 0.3f) << "on the wall's face";
        EXPECT_NEAR(sparks->lastHitPoint().x, v.transform().position().x, 1.5f);
        frames(3);
        most = std::max(most, sparks->alive());
        EXPECT_GE(most, 10u);
        // Drawn as small boxes by the 3D renderer, in front of the wall.
        int drawn = 0;
        for (auto* r : v.getComponentsInChildren<MeshRenderer>())
            if (r->gameObject().name() == "Spark") {
                ++drawn;
                EXPECT_LT(r->gameObject().transform().position().z, wallZ - 0.3f);
            }
        EXPECT_GE(drawn, 10);
        // Short-lived: gone within a second.
        seconds(1);
        EXPECT_EQ(sparks->alive(), 0u);
        int still = 0;
        for (auto* r : v.getComponentsInChildren<MeshRenderer>())
            if (r->gameObject().name() == "Spark") ++still;
        EXPECT_EQ(still, 0) << "none drawn once they died out";
        engine.destroy(v);
        frames(1);
    }
}

}  // namespace vehicletest

namespace vehicletest {

TEST_F(VehicleTest, ACarPutElsewhereAtSpeedThrowsNoSparks) {
    GameObject& v = spawn("templates/vehicles/car_0.json", {0.f, 0.f, -300.f});
    car(v).StartEngine();
    frames(20);
    key("W", true);
    for (int i = 0; i < 60 * 20 && car(v).speedKmh() < 70.f; ++i) frames(1);
    key("W", false);
    // As a reset or a teleport does: somewhere else, at rest.
    v.transform().setPosition({50.f, 0.5f, 0.f});
    v.getComponent<Rigidbody>()->setVelocity(Vec3(0.f));
    frames(30);
    EXPECT_EQ(v.getComponent<vehicles::ImpactSparks>()->bursts(), 0);
}

}  // namespace vehicletest
