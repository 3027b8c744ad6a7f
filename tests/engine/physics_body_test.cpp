// Rigid bodies, colliders and queries: motion, constraints, determinism, raycasts, content.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/content/content.h"
#include "engine/content/template.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Builds small scenes in a real engine, steps them at 60 Hz and compares poses, velocities and ray
// hits with values worked out by hand. Tests on the shared fixture each get a fresh engine and
// build the scene from ground(), ball() and zone(), then advance it with frames(). The determinism
// and template tests make their own engines, because one needs two identical runs and the other a
// content folder. Most expected heights follow from the ground's top face at y = 0 and a ball
// radius of 0.5.
TEST_F(PhysicsTest, ABodyFallsOntoTheGroundAndRestsThere) {
    ground();
    GameObject& b = ball("Ball", {0.f, 3.f, 0.f}, Vec3(0.f), true);
    frames(1);
    EXPECT_LT(b.transform().position().y, 3.f);
    frames(180);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(b.getComponent<Rigidbody>()->velocity()), 0.f, 0.05f);
}

// Makes its own engine on each call, so nothing carries over from one run to the next. The result
// holds seven floats for each of the 12 boxes, in creation order.
std::vector<float> tumble() {
    Engine e;
    registerBuiltinTypes(e);
    GameObject& g = e.createObject("Ground");
    g.transform().setPosition({0.f, -0.5f, 0.f});
    g.addComponent<BoxCollider>().setSize({50.f, 1.f, 50.f});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 12; ++i) {
        GameObject& o = e.createObject("Box");
        // The sideways offsets cycle through 0, 0.1 and 0.2 while the centres rise by 1.1, so box
        // 11 starts at y = 12.7. The uneven offsets and tilts make the pile unstable.
        o.transform().setPosition(
            {0.1f * static_cast<float>(i % 3), 0.6f + 1.1f * static_cast<float>(i), 0.f});
        o.transform().setEulerAngles({7.f * static_cast<float>(i), 13.f * static_cast<float>(i), 0.f});
        o.addComponent<Rigidbody>().setMass(1.f + static_cast<float>(i));
        o.addComponent<BoxCollider>();
        boxes.push_back(&o);
    }
    for (int f = 0; f < 240; ++f) e.step(1.0 / 60.0);
    std::vector<float> out;
    for (GameObject* o : boxes) {
        const Vec3 p = o->transform().position();
        const Quat q = o->transform().rotation();
        // Position comes first, so the height of box i is at index 7 * i + 1. The caller relies on
        // this layout to read the last box.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminism, TheSameRunTwiceGivesBitIdenticalPoses) {
    const std::vector<float> a = tumble();
    const std::vector<float> b = tumble();
    // Must hold before the memcmp, which reads a.size() floats from both buffers.
    ASSERT_EQ(a.size(), b.size());
    // Compares bytes rather than values, so even a difference in the last bit, or 0 against -0,
    // fails.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // The stack did fall over, so the comparison covers real contacts.
    EXPECT_LT(a[7 * 11 + 1], 11.f);
}

TEST_F(PhysicsTest, FrozenAxesStayPutUntilReleased) {
    ground();
    GameObject& b = ball("Ball", {0.f, 3.f, 0.f}, {4.f, 0.f, 4.f}, true);
    auto& rb = *b.getComponent<Rigidbody>();
    // The ball starts with 4 m/s along both X and Z. Only X is frozen, so Z travel and the fall
    // must go on as usual.
    rb.setConstraints(Rigidbody::FreezePositionX | Rigidbody::FreezeRotationX | Rigidbody::FreezeRotationZ);
    rb.setAngularVelocity({2.f, 3.f, 2.f});
    frames(30);
    const Vec3 p = b.transform().position();
    // Exact equality is intended here: a frozen axis may not drift even by a rounding error.
    EXPECT_EQ(p.x, 0.f);
    EXPECT_GT(p.z, 1.f);
    EXPECT_LT(p.y, 3.f);
    EXPECT_EQ(rb.angularVelocity().x, 0.f);
    EXPECT_EQ(rb.angularVelocity().z, 0.f);
    // Only the heading turned.
    const Vec3 up = b.transform().up();
    EXPECT_NEAR(up.y, 1.f, 1e-4f);

    rb.setConstraints(0);
    // Ten steps at 4 m/s cover about 0.67 m, which clears the 0.5 checked below only if the X axis
    // is really free again.
    rb.setVelocity({4.f, 0.f, 0.f});
    frames(10);
    EXPECT_GT(b.transform().position().x, 0.5f);
}

TEST_F(PhysicsTest, DragScalesVelocityEachStepAndGravityCanBeOff) {
    GameObject& b = ball("Ball", {0.f, 0.f, 0.f}, {10.f, 0.f, 0.f});
    auto& rb = *b.getComponent<Rigidbody>();
    // One step multiplies the velocity by 1 - 6/60 = 0.9, so 10 becomes 9. An exponential decay
    // would give about 9.05 and miss the tolerance.
    rb.setDrag(6.f);
    frames(1);
    EXPECT_NEAR(rb.velocity().x, 9.f, 1e-4f);
    EXPECT_EQ(rb.velocity().y, 0.f);
    // Here 1 - 1000/60 is far below zero. The factor has to stop at 0, or the ball would shoot
    // backwards.
    rb.setDrag(1000.f);
    frames(1);
    EXPECT_EQ(rb.velocity().x, 0.f);
}

TEST_F(PhysicsTest, AKinematicBodyGoesWhereGameCodePutsItAndPushesOthers) {
    ground();
    GameObject& pusher = ball("Pusher", {-3.f, 0.5f, 0.f});
    auto& prb = *pusher.getComponent<Rigidbody>();
    prb.setIsKinematic(true);
    GameObject& b = ball("Ball", {0.f, 0.5f, 0.f}, Vec3(0.f), true);
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.1 take the pusher from -3 to 3, through the place where the ball rests.
        // Moving before each step lets every step see a small displacement instead of one jump
        // past the ball.
        pusher.transform().translate({0.1f, 0.f, 0.f});
        frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 3.f, 1e-4f);
    EXPECT_GT(b.transform().position().x, 2.f);
}

TEST_F(PhysicsTest, RaycastNamesTheColliderItHitsAndSkipsTriggersUnlessAsked) {
    GameObject& g = ground();
    GameObject& car = ball("Car", {3.f, 0.f, 0.f});
    GameObject& roof = engine.createObject("Roof", &car);
    // The roof has no Rigidbody of its own, so its collider belongs to the car's. Its centre is at
    // y = 2 and its scaled radius is 1, which puts the top at y = 3.
    roof.transform().setLocalPosition({0.f, 2.f, 0.f});
    roof.transform().setLocalScale(Vec3(2.f));  // a ball of radius 1
    auto& roofBall = roof.addComponent<SphereCollider>();
    zone("Zone", {-3.f, 0.f, 0.f});

    // The direction has length 2, yet the distance expected is 10, so distances are in world units
    // and not in multiples of the direction. No frame has run, so queries must already see new
    // colliders.
    auto onGround = world().raycast({0.f, 10.f, 0.f}, {0.f, -2.f, 0.f});
    ASSERT_TRUE(onGround);
    EXPECT_NEAR(onGround->distance, 10.f, 1e-4f);
    EXPECT_NEAR(onGround->normal.y, 1.f, 1e-4f);
    EXPECT_EQ(onGround->collider, g.getComponent<BoxCollider>());
    EXPECT_EQ(onGround->rigidbody, nullptr);

    auto onRoof = world().raycast({3.f, 10.f, 0.f}, {0.f, -1.f, 0.f});
    ASSERT_TRUE(onRoof);
    EXPECT_NEAR(onRoof->point.y, 3.f, 1e-3f);
    EXPECT_EQ(onRoof->collider, &roofBall);
    EXPECT_EQ(onRoof->rigidbody, car.getComponent<Rigidbody>());

    auto throughZone = world().raycast({-3.f, 10.f, 0.f}, {0.f, -1.f, 0.f});
    ASSERT_TRUE(throughZone);
    EXPECT_NEAR(throughZone->distance, 10.f, 1e-4f);
    // The zone is 2 high and centred at y = 0, so its top is at 1 and the hit comes after 9. The
    // same ray without the last argument passes through to the ground at 10.
    auto intoZone = world().raycast({-3.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 100.f, true);
    ASSERT_TRUE(intoZone);
    EXPECT_NEAR(intoZone->distance, 9.f, 1e-4f);

    EXPECT_FALSE(world().raycast({0.f, 10.f, 0.f}, {0.f, 1.f, 0.f}));
    // The ground is 10 away, beyond the limit of 5. The next line shows that a zero direction
    // counts as a miss.
    EXPECT_FALSE(world().raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 5.f));
    EXPECT_FALSE(world().raycast({0.f, 10.f, 0.f}, Vec3(0.f)));
}

TEST_F(PhysicsTest, CapsuleAndBoxFollowTheirDirectionCentreAndScale) {
    GameObject& o = engine.createObject("Pole");
    o.transform().setPosition({0.f, 0.f, 10.f});
    o.transform().setLocalScale({1.f, 1.f, 2.f});
    auto& cap = o.addComponent<CapsuleCollider>();
    cap.setDirection(2);  // along Z: 2 m long, twice that with the scale
    cap.setRadius(0.25f);
    GameObject& crate = engine.createObject("Crate");
    crate.transform().setPosition({5.f, 0.f, 0.f});
    auto& box = crate.addComponent<BoxCollider>();
    box.setCenter({0.f, 1.f, 0.f});
    box.setSize({1.f, 2.f, 1.f});

    // The scaled capsule is 4 m long around z = 10, so it spans 8 to 12 and the ray meets its near
    // end at 8.
    auto alongPole = world().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    ASSERT_TRUE(alongPole);
    EXPECT_NEAR(alongPole->distance, 8.f, 1e-3f);
    auto onCrate = world().raycast({5.f, 10.f, 0.f}, {0.f, -1.f, 0.f});
    ASSERT_TRUE(onCrate);
    // A height of 2 around a centre raised by 1 spans y = 0 to 2.
    EXPECT_NEAR(onCrate->point.y, 2.f, 1e-3f);
    EXPECT_EQ(onCrate->collider, &box);
}

TEST_F(PhysicsTest, BadShapeFieldsAreReportedAndStillMakeAShape) {
    GameObject& o = engine.createObject("Broken");
    o.addComponent<BoxCollider>().setSize({-1.f, 0.f, 2.f});
    o.addComponent<CapsuleCollider>().setDirection(7);
    // The warnings are looked for after a step, by which time the world has had to deal with both
    // bad shapes.
    frames(1);
    EXPECT_TRUE(engine.log().contains("Collider on 'Broken': size must be positive", LogLevel::Warning));
    EXPECT_TRUE(engine.log().contains("direction must be 0 (X), 1 (Y) or 2 (Z)", LogLevel::Warning));
}

TEST_F(PhysicsTest, DestroyingAndDisablingBodiesAndCollidersIsSafeAtAnyTime) {
    ground();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 6; ++i)
        balls.push_back(&ball("Ball", {static_cast<float>(i), 1.f, 0.f}, Vec3(0.f), true));
    frames(2);
    balls[0]->getComponent<Rigidbody>()->setEnabled(false);  // its ball becomes static geometry
    engine.destroy(*balls[1]->getComponent<Rigidbody>());
    engine.destroy(*balls[2]->getComponent<SphereCollider>());
    engine.destroy(*balls[3]);
    balls[4]->setActive(false);
    frames(30);
    EXPECT_EQ(balls[0]->getComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    // With its body disabled, ball 0 must still be found by queries, now as a collider without a
    // body.
    auto hit = world().raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, balls[0]->getComponent<SphereCollider>());
    balls[4]->setActive(true);
    balls[0]->getComponent<Rigidbody>()->setEnabled(true);
    frames(30);
    EXPECT_EQ(balls[0]->getComponent<SphereCollider>()->attachedRigidbody(),
              balls[0]->getComponent<Rigidbody>());
    // Ball 4 was inactive for 30 frames near y = 1. Once active again it has to fall and settle at
    // its radius, so its body really came back into the simulation.
    EXPECT_NEAR(balls[4]->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, RefreshAfterReparentingMovesACollider) {
    GameObject& car = ball("Car", {0.f, 0.f, 0.f});
    GameObject& crate = engine.createObject("Crate");
    crate.transform().setPosition({0.f, 2.f, 0.f});
    auto& box = crate.addComponent<BoxCollider>();
    frames(1);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    // The car is still at the origin and unrotated, so the crate's local and world positions are
    // the same and its height stays 2.
    crate.setParent(&car);
    // Makes the world look up the crate's body again after the change of parent. The checks below
    // need the box to belong to the car and to travel with it.
    world().refresh(crate);
    car.getComponent<Rigidbody>()->setVelocity({1.f, 0.f, 0.f});
    frames(30);
    EXPECT_EQ(box.attachedRigidbody(), car.getComponent<Rigidbody>());
    // The car has moved about 0.5 m by now, so the ray is aimed at its current x. It must meet the
    // crate's top at 2 + 0.5, not the car's ball below.
    auto hit = world().raycast({car.transform().position().x, 10.f, 0.f}, {0.f, -1.f, 0.f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &box);
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
}

TEST(PhysicsContent, TemplatesSetTheFieldsAndCopiesSimulateOnTheirOwn) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("cp_physics_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "templates");
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the engine loads it.
    std::ofstream(dir / "templates/crate.json") << R"({
        "name": "Crate", "tag": "Cargo",
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 50, "drag": 0.5, "useGravity": false, "constraints": 7}},
            {"type": "BoxCollider", "fields": {"size": [2, 1, 2], "center": [0, 0.5, 0]}}
        ],
        "children": [
            {"name": "Sensor", "components": [
                {"type": "SphereCollider", "fields": {"radius": 3, "isTrigger": true}},
                {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1, "direction": 0}}
            ]}
        ]
    })";
    {
        // The inner block ends the engine's life before the folder it reads from is deleted.
        Engine e({dir.string(), ""});
        registerBuiltinTypes(e);
        std::string error;
        auto t = e.content().loadTemplate("templates/crate.json", error);
        ASSERT_TRUE(t) << error;
        GameObject& a = e.instantiate(*t);
        GameObject& b = e.instantiate(*t);
        b.transform().setPosition({10.f, 0.f, 0.f});
        auto& rb = *a.getComponent<Rigidbody>();
        EXPECT_EQ(rb.mass(), 50.f);
        EXPECT_EQ(rb.drag(), 0.5f);
        EXPECT_EQ(rb.constraints(), Rigidbody::FreezePosition);
        // The template froze all three position axes, so they must be released before a velocity
        // can move this copy. The other copy keeps its constraints and has to stay at 10.
        rb.setConstraints(0);
        rb.setVelocity({0.f, 0.f, 1.f});
        e.step(1.0 / 60.0);
        EXPECT_GT(a.transform().position().z, 0.f);
        EXPECT_EQ(b.transform().position(), Vec3(10.f, 0.f, 0.f));
        auto* sensor = a.findChild("Sensor")->getComponent<SphereCollider>();
        EXPECT_TRUE(sensor->isTrigger());
        EXPECT_EQ(sensor->attachedRigidbody(), &rb);
        // The root's "Cargo" tag is not passed down to its children.
        EXPECT_EQ(sensor->tag(), "Untagged");
        // The box is 1 high around y = 0.5, so its top is at 1. The sensor sphere reaches y = 3
        // but is a trigger, and the ray skips it by default.
        auto top = e.service<PhysicsWorld>().raycast({10.f, 5.f, 0.f}, {0.f, -1.f, 0.f});
        ASSERT_TRUE(top);
        EXPECT_NEAR(top->point.y, 1.f, 1e-3f);
        EXPECT_EQ(top->rigidbody, b.getComponent<Rigidbody>());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace physics_test
