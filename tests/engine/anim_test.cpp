/*
 * Steps an Engine at sixty frames a second and checks what an Animator does to its own object and
 * the objects below it. Each test builds a small tree, fills in states and transitions, then runs
 * a counted number of frames, so the expected pose follows from linear interpolation between keys.
 * Setup happens while the object is inactive or the component disabled, because enabling it starts
 * the first state at once.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/builtin_types.h"
#include "engine/core/engine.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The path is relative to the animator's object: "" and "." both mean that object itself, "Bar" a
// child.
AnimTrack track(std::string path, std::string property, std::vector<AnimKey> keys) {
    return AnimTrack{std::move(path), std::move(property), std::move(keys)};
}

struct AnimFixture : ::testing::Test {
    Engine engine;
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(kFrame);
    }
};

}  // namespace

// A gate whose bar swings down while "Close" is set and back up when it is cleared.
TEST_F(AnimFixture, GateClosesWhileTheParameterIsSetAndOpensAgain) {
    auto& gate = engine.createObject("Gate");
    gate.setActive(false);
    auto& bar = engine.createObject("Bar", &gate);
    auto& a = gate.addComponent<Animator>();
    // A state is a name, a clip length in seconds, a loop flag and its tracks. Open has one key,
    // so it is a fixed pose.
    a.states() = {
        {"Open", 1, false, {track("Bar", "rotation", {{0, Vec3(0, 0, 90)}})}},
        {"Closing", 1, false, {track("Bar", "rotation", {{0, Vec3(0, 0, 90)}, {1, Vec3(0, 0, 0)}})}},
    };
    // From, to, parameter, the value it must have, and whether to wait for the end of the clip.
    a.transitions() = {{"Open", "Closing", "Close", true, false}, {"Closing", "Open", "Close", false, false}};
    gate.setActive(true);
    EXPECT_EQ(a.currentState(), "Open");
    EXPECT_NEAR(bar.transform().localEulerAngles().z, 90, 1e-3);

    run(10);
    EXPECT_EQ(a.currentState(), "Open");
    a.setBool("Close", true);
    EXPECT_TRUE(a.getBool("Close"));
    // The frame that takes the transition also advances the new clip: 30 frames are 0.5 s, and
    // halfway from 90 to 0 is 45.
    run(30);
    EXPECT_EQ(a.currentState(), "Closing");
    EXPECT_NEAR(bar.transform().localEulerAngles().z, 45, 1e-2);

    engine.setTimeScale(0);  // game time holds the clip
    run(30);
    EXPECT_NEAR(bar.transform().localEulerAngles().z, 45, 1e-2);
    engine.setTimeScale(1);
    run(60);
    EXPECT_NEAR(bar.transform().localEulerAngles().z, 0, 1e-2);  // held at the last key

    a.setBool("Close", false);
    // One frame is enough, and the bar jumps to 90 because Open has no key to swing from.
    run(1);
    EXPECT_EQ(a.currentState(), "Open");
    EXPECT_NEAR(bar.transform().localEulerAngles().z, 90, 1e-3);
}

// A shutter that, once enabled, slides up, hides its cover at the end and settles.
TEST_F(AnimFixture, ShutterOpensWhenEnabledAndMovesOnAtTheEndOfItsClip) {
    auto& shutter = engine.createObject("Shutter");
    auto& cover = engine.createObject("Cover", &shutter);
    auto& a = shutter.addComponent<Animator>();
    a.setEnabled(false);
    a.states() = {
        {"Opening",
         0.5f,
         false,
         {track("", "position", {{0, Vec3(0)}, {0.5f, Vec3(0, 4, 0)}}),
          track("Cover", "active", {{0, Vec3(1)}, {0.5f, Vec3(0)}})}},
        {"Opened", 1, true, {track(".", "scale", {{0, Vec3(1)}, {0.5f, Vec3(2)}, {1, Vec3(1)}})}},
    };
    // With no parameter named, the end of the clip alone triggers the move.
    a.transitions() = {{"Opening", "Opened", "", true, true}};
    run(5);
    EXPECT_EQ(a.currentState(), "") << "a disabled animator plays nothing";
    EXPECT_EQ(shutter.transform().localPosition().y, 0);

    a.setEnabled(true);
    run(15);
    EXPECT_EQ(a.currentState(), "Opening");
    EXPECT_NEAR(shutter.transform().localPosition().y, 2, 1e-3);
    // Halfway through, the "active" track has faded from 1 to 0.5, which still counts as active;
    // only the 0 at the end hides the cover.
    EXPECT_TRUE(cover.activeSelf());
    run(15);
    EXPECT_FALSE(cover.activeSelf());
    EXPECT_NEAR(shutter.transform().localPosition().y, 4, 1e-3);
    // Frame 30 reaches the last key; the change of state comes one frame later.
    run(1);
    EXPECT_EQ(a.currentState(), "Opened");
    run(30);  // loops: 31 frames into a one-second loop
    EXPECT_NEAR(shutter.transform().localScale().x, 2 - 1.f / 60 * 2, 1e-3);
    run(30);
    EXPECT_NEAR(shutter.transform().localScale().x, 1 + 1.f / 60 * 2, 1e-3);
}

TEST_F(AnimFixture, SamplingHoldsTheEndsAndCopiesAnimateTheirOwnObjects) {
    // Before 0.5 s the first value holds, after 1.5 s the last; at 1 s the result is midway, 2. A
    // track without keys gives zero.
    const AnimTrack t = track("", "position", {{0.5f, Vec3(1)}, {1.5f, Vec3(3)}});
    EXPECT_EQ(Animator::sample(t, 0).x, 1);
    EXPECT_EQ(Animator::sample(t, 1).x, 2);
    EXPECT_EQ(Animator::sample(t, 9).x, 3);
    EXPECT_EQ(Animator::sample(track("", "position", {}), 1).x, 0);

    registerBuiltinTypes(engine);
    auto& proto = engine.createObject("Door");
    proto.setActive(false);
    auto& panel = engine.createObject("Panel", &proto);
    auto& a = proto.addComponent<Animator>();
    a.states() = {
        {"Swing", 1, false, {track("Panel", "position", {{0, Vec3(0)}, {1, Vec3(0, 0, 6)}})}},
        {"Broken",
         1,
         false,
         {track("Missing/Child", "position", {{0, Vec3(1)}}), track("Panel", "colour", {{0, Vec3(1)}})}}};
    auto& copy = engine.instantiate(proto);
    copy.setActive(true);
    run(30);
    // Half of the one-second clip moves the copy's panel half of 6.
    EXPECT_NEAR(copy.findChild("Panel")->transform().localPosition().z, 3, 1e-3);
    EXPECT_EQ(panel.transform().localPosition().z, 0) << "the original is not moved";

    // Unknown children and properties are reported, never crash.
    auto* ca = copy.getComponent<Animator>();
    // A state with unresolvable tracks can still be played; an unknown name is refused and leaves
    // the current state alone.
    EXPECT_TRUE(ca->play("Broken"));
    EXPECT_FALSE(ca->play("Nowhere"));
    run(2);
    EXPECT_EQ(ca->currentState(), "Broken");
}
