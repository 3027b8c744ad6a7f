// The copies between bodies and transforms: a move inherited from a parent reaches Bullet, a
// move by Bullet reaches the transform and what hangs below it, and a body at rest is left alone.
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(PhysicsTest, MovingOnlyTheParentMovesTheBodiesAndZonesBelowIt) {
    GameObject& carrier = engine.createObject("Carrier");
    GameObject& b = ball("Ball", {0.f, 0.f, 0.f});
    b.setParent(&carrier, true);
    record(zone("Zone", {0.f, 0.f, 5.f}, 2.f, &carrier));
    ball("Target", {30.f, 0.f, 5.f});
    frames(2);
    ASSERT_THAT(heard, IsEmpty());
    ASSERT_TRUE(world().raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f));

    carrier.transform().setPosition({30.f, 0.f, 0.f});  // neither child's own pose changes
    frames(1);
    EXPECT_THAT(heard, ElementsAre("Zone enter Target"));
    EXPECT_FALSE(world().raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f));
    const auto hit = world().raycast({30.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, b.getComponent<Rigidbody>());
    EXPECT_NEAR(glm::distance(b.transform().position(), Vec3(30.f, 0.f, 0.f)), 0.f, 1e-4f);
}

TEST_F(PhysicsTest, ABodyMovedByPhysicsReadsWhereItIsThroughItsTransformAndChildren) {
    // Under a turned, scaled parent, so the copy back goes through the parent's pose.
    GameObject& carrier = engine.createObject("Carrier");
    carrier.transform().setPosition({0.f, 0.f, 4.f});
    carrier.transform().setEulerAngles({0.f, 90.f, 0.f});
    carrier.transform().setLocalScale(Vec3(2.f));
    GameObject& b = ball("Ball", {0.f, 0.f, 4.f}, {6.f, 0.f, 0.f});
    b.setParent(&carrier, true);
    GameObject& marker = engine.createObject("Marker", &b);
    marker.transform().setLocalPosition({0.f, 0.5f, 0.f});
    const Vec3 markerAt = marker.transform().position();  // read before the body moves

    frames(30);  // half a second at 6 m/s along world +X
    const Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 3.f, 0.01f);
    EXPECT_NEAR(p.z, 4.f, 1e-4f);
    EXPECT_NEAR(glm::distance(marker.transform().position(), markerAt + (p - Vec3(0.f, 0.f, 4.f))), 0.f,
                1e-4f);
    const auto hit = world().raycast(p + Vec3(0.f, 10.f, 0.f), {0.f, -1.f, 0.f}, 20.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, b.getComponent<Rigidbody>());
}

TEST_F(PhysicsTest, ABodyAtRestIsNotCopiedBackYetWakesWhenGameCodeMovesIt) {
    ground();
    GameObject& b = ball("Ball", {0.f, 0.6f, 0.f}, Vec3(0.f), true);
    auto& rb = *b.getComponent<Rigidbody>();
    frames(300);
    ASSERT_TRUE(rb.isSleeping());
    const Vec3 resting = b.transform().position();
    const auto version = b.transform().worldVersion();
    frames(30);
    EXPECT_EQ(b.transform().worldVersion(), version);
    EXPECT_EQ(b.transform().position(), resting);

    b.transform().setPosition({5.f, 3.f, 0.f});
    frames(1);
    EXPECT_FALSE(rb.isSleeping());
    EXPECT_LT(b.transform().position().y, 3.f);
    EXPECT_NEAR(b.transform().position().x, 5.f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
