// Rings of a flying course: the game's Checkpoint and the package's ring sequence, on the
// airfield of the test track.
#include "packages/helicopter/ring_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/checkpoint.h"
#include "game/gameplay/game_play_manager.h"
#include "packages/helicopter/helicopter_controller.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

// Bodies are set into the rings by position instead of being flown there, and the tests then read
// which rings are active, the armed index, the score and the guidance arrow. flyThrough uses the
// helicopter; pushThrough uses a short-lived crate, so that the tag can be chosen. Both step the
// engine themselves, so their effects can be read as soon as they return. The tests share the
// airfield's one sequence, and its armed index moves on as rings are passed, so the order of calls
// within a test matters.
class RingSequenceTest : public VehicleTest {
  protected:
    RingSequenceTest()
        : field(place("templates/test_track/airfield.json")),
          seq(*field.getComponent<helicopter::RingSequence>()),
          heli(spawn("templates/vehicles/chinock.json", {-30.f, 0.f, 0.f})) {
        // The first test reads the rings without stepping again, so the first ring has to be armed
        // by the end of this frame.
        frames(1);
    }
    engine::GameObject& ring(int i) { return *field.findChild("Ring" + std::to_string(i)); }
    // Character i stands for ring i: "010" means that only the second ring is active.
    std::string activeRings() {
        std::string s;
        for (int i = 0; i < 3; ++i) s += ring(i).activeSelf() ? "1" : "0";
        return s;
    }
    // Put the helicopter's hull in the ring's opening for a step, as flying through does.
    void flyThrough(engine::GameObject& r) {
        const engine::Vec3 c = r.transform().position();
        // The origin goes 2.25 below the ring's centre to bring the hull into the opening: for a
        // centre at height 10 it is set at 7.75.
        heli.transform().setPosition({c.x, c.y - 2.25f, c.z});
        frames(1);
        // Moved well away for a frame, so that the next call enters its ring afresh. The
        // helicopter is left here, not at its spawn point, and later checks on the arrow start
        // from this place.
        heli.transform().setPosition({-30.f, 40.f, 0.f});
        frames(1);
    }
    // The same for a body whose collider carries another tag.
    void pushThrough(engine::GameObject& r, const std::string& tag) {
        engine::GameObject& b = engine.createObject("Crate");
        b.setTag(tag);
        b.transform().setPosition(r.transform().position());
        // Without gravity the crate stays in the opening for the frames that follow.
        b.addComponent<engine::Rigidbody>().setUseGravity(false);
        b.addComponent<engine::BoxCollider>();
        frames(2);
        // Removed, with a frame to take effect, so that a second crate can be put in the same
        // ring.
        engine.destroy(b);
        frames(1);
    }

    // Members are initialised in this order, and seq is looked up in field, so field must stay
    // ahead of it.
    engine::GameObject& field;
    helicopter::RingSequence& seq;
    engine::GameObject& heli;
};

TEST_F(RingSequenceTest, ArmsOneRingAtATimeInOrderAndHidesEachOnePassed) {
    engine::GameObject& pad = *field.findChild("LandingPad");
    pad.setActive(false);  // a finish held back until the course is flown
    EXPECT_EQ(activeRings(), "100") << "only the armed ring is active (so teleport Checkpoint finds it)";
    EXPECT_EQ(engine.findObjectOfType<game::Checkpoint>(), ring(0).getComponent<game::Checkpoint>());
    flyThrough(ring(2));  // out of turn: it is not there to be passed
    EXPECT_EQ(activeRings(), "100");
    EXPECT_EQ(seq.armed, 0);
    flyThrough(ring(0));
    EXPECT_EQ(activeRings(), "010");
    EXPECT_EQ(seq.armed, 1);
    flyThrough(ring(1));
    EXPECT_EQ(activeRings(), "001");
    EXPECT_FALSE(pad.activeSelf()) << "the finish waits for the last ring";
    flyThrough(ring(2));
    EXPECT_EQ(activeRings(), "000");
    EXPECT_TRUE(seq.finished());
    EXPECT_TRUE(pad.activeSelf()) << "the last ring arms the finish";
}

TEST_F(RingSequenceTest, OnlyPlayerCollidersActivateARing) {
    int fired = 0;
    struct Counter : engine::Behaviour {
        int* n = nullptr;
        void hit() { ++*n; }
    };
    auto& counter = engine.createObject("Counter").addComponent<Counter>();
    // Set before a ring can fire, because hit() writes through the pointer without a check.
    counter.n = &fired;
    ring(0).getComponent<game::Checkpoint>()->CheckpointActivated.add(counter, &Counter::hit);
    pushThrough(ring(0), "Untagged");
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(seq.armed, 0);
    // The same ring and the same kind of crate as before; only the tag differs, so the tag alone
    // decides.
    pushThrough(ring(0), "Player");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(seq.armed, 1);
}

TEST_F(RingSequenceTest, RingsAddToTheVehicleScreensScoreOnlyWhenOneIsAlive) {
    flyThrough(ring(0));  // no play screen: the score step is skipped
    EXPECT_EQ(seq.armed, 1);
    engine::GameObject& screen = engine.createObject("GamePlay");
    auto& gpm = screen.addComponent<game::GamePlayManager>();
    frames(1);
    ASSERT_EQ(game::GamePlayManager::instance().get(), &gpm);
    flyThrough(ring(1));
    flyThrough(ring(2));
    // Two and not three: the first ring was passed before the screen existed, and its point is not
    // made up later.
    EXPECT_EQ(gpm.score(), 2);
}

TEST_F(RingSequenceTest, GuidanceArrowFloatsOverTheHelicopterPointingAtTheArmedRing) {
    engine::GameObject* arrow = field.findChild("GuidanceArrow");
    ASSERT_NE(arrow, nullptr);
    // Compared on the map: the arrow tips up or down only a little.
    auto pointsAt = [&](engine::GameObject& target) {
        engine::Vec3 to = target.transform().position() - arrow->transform().position();
        engine::Vec3 fwd = arrow->transform().forward();
        to.y = fwd.y = 0;
        // The dot product of two unit vectors is the cosine of the angle between them, so above
        // 0.999 means within about 2.6 degrees. It needs a target that is not straight above or
        // below the arrow, as the flattened vector would then have no length.
        return glm::dot(glm::normalize(fwd), glm::normalize(to));
    };
    frames(1);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(arrow->transform().position().y, heli.transform().position().y + seq.arrowHeight, 1e-3);
    EXPECT_GT(pointsAt(ring(0)), 0.999f);
    flyThrough(ring(0));
    EXPECT_GT(pointsAt(ring(1)), 0.999f);
    flyThrough(ring(1));
    flyThrough(ring(2));
    EXPECT_GT(pointsAt(*field.findChild("LandingPad")), 0.999f) << "after the last ring: the landing pad";
    // The y of a unit forward vector is the sine of its pitch, so -0.36 allows about 21 degrees
    // downward, although the helicopter now hangs at height 40.
    EXPECT_GT(arrow->transform().forward().y, -0.36f) << "never pointing steeply down";
    const engine::Vec3 pad = field.findChild("LandingPad")->transform().position();
    // Set 3 m to the side, so the arrow has to hide near the pad and not just at its exact centre.
    heli.transform().setPosition({pad.x + 3.f, 20.f, pad.z});
    frames(1);
    EXPECT_FALSE(arrow->activeSelf()) << "over the pad it has nothing to point at";
}

}  // namespace
}  // namespace vehicletest
