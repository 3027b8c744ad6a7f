// Trigger reports: enter, stay and leave per pair of trigger and body, and who hears them when.
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// Drives balls into, out of and around trigger zones and checks which reports are heard, by whom
// and in what order. Recorders on the objects append to one shared list, so comparing the whole
// list checks the call order across receivers, while heardBy() picks out one receiver and folds
// repeated stays into a count. An onEnter hook runs after its line is written, which lets a
// handler change the scene in the middle of a step. With a zone of edge 2 and a ball of radius
// 0.5, they overlap while the centres are within 1.5 along an axis.
TEST_F(PhysicsTest, BodyDrivenThroughAZoneEntersStaysAndLeavesOnBothSides) {
    GameObject& z = zone("Zone", {0.f, 0.f, 0.f});
    record(z);
    // At 5 m/s the ball overlaps from x = -1.5 to 1.5. That is 3 m at about 0.083 per step, some
    // 36 steps, hence the 30 to 39 stays accepted below.
    GameObject& b = ball("Ball", {-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
    float xAtEnter = 0.f;
    record(b).onEnter = [&](Recorder& r, Collider&) { xAtEnter = r.gameObject().transform().position().x; };
    frames(120);

    EXPECT_THAT(heardBy("Zone"),
                ElementsAre("Zone enter Ball", MatchesRegex("Zone stay Ball \\*3[0-9]"), "Zone exit Ball"));
    EXPECT_THAT(heardBy("Ball"),
                ElementsAre("Ball enter Zone", MatchesRegex("Ball stay Zone \\*3[0-9]"), "Ball exit Zone"));
    // Reported within a step of the first real overlap (ball radius 0.5 meets the face at -1).
    EXPECT_GT(xAtEnter, -1.5f);
    // Two steps of travel are about 0.17, so the enter must come before x = -1.33.
    EXPECT_LT(xAtEnter, -1.5f + 2.f * 5.f / 60.f);
    // Each step reports the zone's side first, then the body's.
    EXPECT_EQ(heard[0], "Zone enter Ball");
    EXPECT_EQ(heard[1], "Ball enter Zone");
}

TEST_F(PhysicsTest, TheCallbackNamesTheColliderWhoseTagTellsTheOtherSide) {
    GameObject& z = zone("Zone", {0.f, 0.f, 0.f});
    std::string zoneSaw;
    std::string ballSaw;
    // Each side is handed the other side's collider: the zone reads the tag ball() sets, and the
    // ball reads the tag zone() sets.
    record(z).onEnter = [&](Recorder&, Collider& c) { zoneSaw = c.tag(); };
    GameObject& b = ball("Ball", {0.f, 0.f, 0.f});
    record(b).onEnter = [&](Recorder&, Collider& c) {
        ballSaw = c.tag() + (c.isTrigger() ? " trigger" : "");
    };
    frames(1);
    EXPECT_EQ(zoneSaw, "Player");
    EXPECT_EQ(ballSaw, "Zone trigger");
}

TEST_F(PhysicsTest, ABodyWithSeveralCollidersCountsOnceNamingTheColliderThatTouches) {
    // The bumper leads into the zone and leaves it first; the ball trails.
    GameObject& z = zone("Zone", {0.f, 0.f, 0.f}, 4.f);
    record(z);
    // The ball moves 0.1 per step. The bumper's front, 1.05 ahead of the centre, meets the face at
    // -2 when x = -3.05, and its back clears the far face at x = 1.45. The ball itself touches
    // from x = -2.5 to 2.5.
    GameObject& b = ball("Ball", {-6.f, 0.f, 0.f}, {6.f, 0.f, 0.f});
    GameObject& bumper = engine.createObject("Bumper", &b);
    bumper.transform().setLocalPosition({0.8f, 0.f, 0.f});
    bumper.addComponent<BoxCollider>().setSize(Vec3(0.5f));
    record(b);
    frames(120);
    // While both colliders touch, the report keeps naming the bumper. It changes to the ball only
    // when the bumper has left, and that change is a stay, not an exit and a new enter.
    EXPECT_THAT(heardBy("Zone"), ElementsAre("Zone enter Bumper", MatchesRegex("Zone stay Bumper \\*[0-9]+"),
                                             MatchesRegex("Zone stay Ball \\*[0-9]+"), "Zone exit Ball"));
    // The ball's recorder hears of contacts made by the bumper, since the child's collider belongs
    // to the ball's body.
    EXPECT_THAT(heardBy("Ball"),
                ElementsAre("Ball enter Zone", MatchesRegex("Ball stay Zone \\*[0-9]+"), "Ball exit Zone"));
}

TEST_F(PhysicsTest, OverlapsWithoutARigidBodyReportNothing) {
    ground();
    GameObject& z = zone("Zone", {0.f, 0.f, 0.f}, 3.f);
    record(z);
    GameObject& wall = engine.createObject("Wall");
    wall.addComponent<BoxCollider>().setSize(Vec3(2.f));
    record(wall);
    // Ground, wall and both zones all overlap here, but none has a Rigidbody, so no pair qualifies
    // for a report.
    GameObject& other = zone("Other", {1.f, 0.f, 0.f});
    record(other);
    frames(10);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(PhysicsTest, AZoneThatDestroysTheEnteringObjectIsTheLastToHearOfIt) {
    GameObject& z = zone("Zone", {0.f, 0.f, 0.f});
    // Runs during the zone's callback, before the ball's side is told. The destroyed ball must get
    // no enter of its own, and the zone no later stay or exit.
    record(z).onEnter = [&](Recorder&, Collider& c) { engine.destroy(c.gameObject()); };
    GameObject& b = ball("Ball", {-2.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
    record(b);
    // Watches the object without touching it, so its end can be checked after the reference b is
    // no longer usable.
    Ref<GameObject> gone(b);
    frames(60);
    EXPECT_THAT(heard, ElementsAre("Zone enter Ball"));
    EXPECT_FALSE(gone.alive());
}

TEST_F(PhysicsTest, AZoneThatRemovesItselfStillTellsTheBodyOnce) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        heard.clear();
        GameObject& z = zone("Badge", {0.f, 0.f, 0.f});
        record(z).onEnter = [&](Recorder& r, Collider&) {
            if (destroy)
                engine.destroy(r.gameObject());
            else
                r.gameObject().setActive(false);
        };
        record(z);  // a second behaviour on the zone, called after the first removed the zone
        GameObject& b = ball("Ball", {0.f, 0.f, 0.f});
        record(b);
        frames(5);
        // The zone's first recorder writes its line and then removes the zone, which silences the
        // second one. The ball is still told of the enter, and the four steps that follow add
        // neither stay nor exit.
        EXPECT_THAT(heard, ElementsAre("Badge enter Ball", "Ball enter Badge"));
        // A deactivated zone still exists and has to be cleared away here. In the other round its
        // own handler has already destroyed it.
        if (!destroy) engine.destroy(z);
        engine.destroy(b);
        frames(1);
    }
}

TEST_F(PhysicsTest, HandlersRemovedByEarlierHandlersInTheSameStepHearNothing) {
    // One ball appears inside three zones at once. The first zone's handler destroys the
    // second zone and a behaviour on the ball; the third zone's handler deactivates the ball.
    GameObject& first = zone("First", {0.f, 0.f, 0.f});
    GameObject& second = zone("Second", {0.f, 0.f, 0.f});
    GameObject& third = zone("Third", {0.f, 0.f, 0.f});
    GameObject& b = ball("Ball", {0.f, 0.f, 0.f});
    Recorder& early = record(b);
    Recorder& late = record(b);
    (void)early;
    // Runs before the ball hears of the first zone, so of the ball's two recorders only the early
    // one is left to write "Ball enter First".
    record(first).onEnter = [&](Recorder&, Collider&) {
        engine.destroy(second);
        engine.destroy(late);
    };
    record(second);
    record(third).onEnter = [&](Recorder&, Collider& c) { c.gameObject().setActive(false); };
    frames(3);
    // The second zone is gone before its turn. The third hears its enter and then deactivates the
    // ball, so "Ball enter Third" is missing and the two later steps stay silent.
    EXPECT_THAT(heard, ElementsAre("First enter Ball", "Ball enter First", "Third enter Ball"));
}

TEST_F(PhysicsTest, LeavingTheWorldInsideAZoneGivesNoLeaveAndComingBackAFreshEnter) {
    for (const char* toggled : {"Zone", "Ball", "Collider"}) {
        SCOPED_TRACE(toggled);
        heard.clear();
        GameObject& z = zone("Zone", {0.f, 0.f, 0.f});
        record(z);
        GameObject& b = ball("Ball", {0.f, 0.f, 0.f});
        frames(3);
        const std::string which = toggled;
        // Switches off one of three things, the zone, the whole ball or only its collider. All
        // three must give the same reports.
        auto off = [&](bool on) {
            if (which == "Zone") z.setActive(on);
            if (which == "Ball") b.setActive(on);
            if (which == "Collider") b.getComponent<SphereCollider>()->setEnabled(on);
        };
        off(false);
        frames(3);
        off(true);
        frames(2);
        // Three steps give an enter and two stays, the three steps while switched off give
        // nothing, and the last two give an enter and one stay. Leaving this way also makes the
        // world forget the pair, or the return would be a stay.
        EXPECT_THAT(heardBy("Zone"),
                    ElementsAre("Zone enter Ball", "Zone stay Ball *2", "Zone enter Ball", "Zone stay Ball"));
        engine.destroy(z);
        engine.destroy(b);
        frames(1);
    }
}

TEST_F(PhysicsTest, ABodyAsleepInsideAZoneStillStays) {
    ground();
    record(zone("Zone", {0.f, 0.f, 0.f}, 4.f));
    GameObject& b = ball("Ball", {0.f, 0.6f, 0.f}, Vec3(0.f), true);
    frames(300);
    // Without a body that is really asleep, the stays below would prove nothing.
    ASSERT_TRUE(b.getComponent<Rigidbody>()->isSleeping());
    heard.clear();
    frames(2);
    // Exactly one stay per step. The ball has no recorder, so only the zone's side is in the list.
    EXPECT_THAT(heard, ElementsAre("Zone stay Ball", "Zone stay Ball"));
}

TEST_F(PhysicsTest, AnOverlapPresentWhenAZoneAppearsIsAnEnterAtTheNextStep) {
    GameObject& b = ball("Ball", {3.f, 0.f, 0.f});
    record(b);
    frames(2);
    // Appears around a ball that is already at rest there. Creating it reports nothing by itself;
    // the overlap is found by the next step.
    zone("Zone", {3.f, 0.f, 0.f});
    EXPECT_THAT(heard, IsEmpty());
    frames(1);
    EXPECT_THAT(heard, ElementsAre("Ball enter Zone"));
}

TEST_F(PhysicsTest, MovingABodyByItsTransformReportsAtTheNextStepAndKeepsItsVelocity) {
    record(zone("Zone", {20.f, 0.f, 0.f}));
    GameObject& b = ball("Ball", {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    frames(2);
    // A jump from the origin into the zone, with no path between. The ball must be simulated from
    // the new place, and its 1 m/s along Z must survive the move.
    b.transform().setPosition({20.f, 0.f, 0.f});
    EXPECT_THAT(heard, IsEmpty());
    frames(1);
    EXPECT_THAT(heard, ElementsAre("Zone enter Ball"));
    EXPECT_FLOAT_EQ(b.getComponent<Rigidbody>()->velocity().z, 1.f);
    EXPECT_NEAR(b.transform().position().x, 20.f, 1e-5f);
}

TEST_F(PhysicsTest, ATriggerOnAMovingBodyRidesWithItAndIgnoresItsCarrier) {
    // A tall zone carried by a car sweeps past a ball floating above the car's path.
    GameObject& car = ball("Car", {-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
    GameObject& countdown = zone("Countdown", {0.f, 0.f, 0.f}, 2.f, &car);
    // Makes the zone 6 high, from y = -3 to 3, enough to reach the ball at 2.5. The car's own ball
    // ends at y = 0.5 and passes below without touching.
    countdown.transform().setLocalScale({1.f, 3.f, 1.f});
    record(countdown);
    record(car);
    GameObject& b = ball("Ball", {0.f, 2.5f, 0.f});
    record(b);
    frames(120);
    EXPECT_THAT(heardBy("Countdown"),
                ElementsAre("Countdown enter Ball", MatchesRegex("Countdown stay Ball \\*[0-9]+"),
                            "Countdown exit Ball"));
    EXPECT_THAT(heardBy("Ball"),
                ElementsAre("Ball enter Countdown", MatchesRegex("Ball stay Countdown \\*[0-9]+"),
                            "Ball exit Countdown"));
    // The carrier hears nothing, neither of its own zone nor of the ball that the zone meets.
    // Reports go to the trigger's object and to the other body.
    EXPECT_THAT(heardBy("Car"), IsEmpty());
    EXPECT_EQ(countdown.getComponent<BoxCollider>()->attachedRigidbody(), car.getComponent<Rigidbody>());
}

TEST_F(PhysicsTest, NothingIsReportedWhileTimeStandsStill) {
    record(zone("Zone", {0.f, 0.f, 0.f}, 10.f));
    GameObject& b = ball("Ball", {0.f, 3.f, 0.f}, {0.f, 0.f, 0.f}, true);
    frames(1);
    // The engine is still stepped below, but at scale 0 the physics world must not take a step,
    // which its step count shows.
    engine.setTimeScale(0);
    const Vec3 at = b.transform().position();
    const auto steps = world().stepCount();
    heard.clear();
    frames(30);
    EXPECT_EQ(world().stepCount(), steps);
    EXPECT_EQ(b.transform().position(), at);
    EXPECT_THAT(heard, IsEmpty());  // not even the stays of the ball inside the zone
    engine.setTimeScale(1);
    frames(1);
    EXPECT_LT(b.transform().position().y, at.y);
    // A stay and not a new enter: the pair found before the pause is remembered through it.
    EXPECT_THAT(heard, ElementsAre("Zone stay Ball"));
}

}  // namespace
}  // namespace physics_test
