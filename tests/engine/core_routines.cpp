// Timed routines: game-time and real-time waits, frames, nesting, and stopping with the object.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Routine;
using Log = std::vector<std::string>;

// Checks when coroutine routines resume and when they are dropped, by stepping an engine in fixed
// 1/60 s frames and comparing text logs. Runner supplies the coroutines, which append notes to its
// log, several of them stamped with the frame count. Tests start them through startRoutine and
// then call step, so an expected entry such as "real 30" pins the exact frame of a resume. A test
// that reads the log after the Runner may be gone copies the shared pointer first.
constexpr double kFrame = 1.0 / 60;

class Runner : public engine::Behaviour {
  public:
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::function<void()> onUpdate;  // runs once, in the next update
    void update() override {
        // The exchange empties onUpdate before the call and keeps the callable in a temporary, so
        // it stays alive while it runs even if it destroys this component.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void note(std::string s) { log->push_back(std::move(s)); }
    std::uint64_t frame() const { return engine().time().frameCount; }

    Routine gameWait(double s) {
        note("begin");
        co_await engine::waitSeconds(s);
        note("game " + std::to_string(frame()));
    }
    Routine realWait(double s) {
        co_await engine::waitRealSeconds(s);
        note("real " + std::to_string(frame()));
    }
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::nextFrame();
            note("frame " + std::to_string(frame()));
        }
    }
    // The coroutine keeps the pointer, not the text, and reads it again after the wait, so tag
    // must outlive the wait; the callers pass literals.
    Routine inner(const char* tag) {
        note(std::string(tag) + " in");
        co_await engine::nextFrame();
        note(std::string(tag) + " out " + std::to_string(frame()));
    }
    Routine outer() {
        note("outer");
        co_await inner("a");
        co_await inner("b");
        note("outer done " + std::to_string(frame()));
    }
    // Destruction is deferred: the body can still use the object after destroy(), up to its next
    // co_await, and "resumed" must never be logged.
    Routine destroysItself() {
        engine().destroy(gameObject());
        note("after destroy");
        co_await engine::nextFrame();
        note("resumed");
    }
    Routine blinksItself() {
        note("before blink");
        gameObject().setActive(false);
        gameObject().setActive(true);
        note("after blink");
        co_await engine::nextFrame();
        note("resumed");
    }
    // Each pass waits one frame inside inner, so the endless loop still yields. While suspended,
    // it holds two coroutine frames: its own and inner's.
    Routine forever() {
        for (;;) {
            co_await inner("x");
            note("tick");
        }
    }
};

// The engine keeps the object and component; r is valid only until either is destroyed or the
// engine goes.
GameObject& make(Engine& e, Runner*& r) {
    GameObject& o = e.createObject("Runner");
    r = &o.addComponent<Runner>();
    return o;
}

TEST(CoreRoutine, GameTimeWaitStandsStillAtTimeScaleZeroRealTimeRunsOn) {
    Engine e;
    Runner* r;
    make(e, r);
    r->startRoutine(r->gameWait(0.5));
    r->startRoutine(r->realWait(0.5));
    EXPECT_EQ(*r->log, Log({"begin"})) << "a routine runs at once up to its first wait";
    e.setTimeScale(0);
    for (int i = 0; i < 60; ++i) e.step(kFrame);
    // 0.5 s of real time is 30 frames of 1/60 s, so the real wait ends while game time is still
    // frozen.
    EXPECT_EQ(*r->log, Log({"begin", "real 30"}));
    e.setTimeScale(1);
    for (int i = 0; i < 40; ++i) e.step(kFrame);
    EXPECT_EQ(*r->log, Log({"begin", "real 30", "game 90"})) << "30 frames of game time after the pause";
}

TEST(CoreRoutine, TimeScaleStretchesGameWaits) {
    Engine e;
    Runner* r;
    make(e, r);
    e.setTimeScale(0.5);
    r->startRoutine(r->gameWait(0.5));
    for (int i = 0; i < 70; ++i) e.step(kFrame);
    // At half speed, 0.5 s of game time takes 1 s of real time, or 60 frames; the other 10 steps
    // are slack.
    EXPECT_EQ(r->log->back(), "game 60");
    EXPECT_NEAR(e.time().time, 70 * kFrame * 0.5, 1e-9);
    EXPECT_NEAR(e.time().realtimeSinceStartup, 70 * kFrame, 1e-9);
}

TEST(CoreRoutine, NestedRoutinesRunInOrder) {
    Engine e;
    Runner* r;
    make(e, r);
    r->startRoutine(r->outer());
    r->startRoutine(r->frames(2));
    for (int i = 0; i < 4; ++i) e.step(kFrame);
    // When "a" ends in frame 1, outer goes on in that same frame and enters "b" before frames(2),
    // started later, gets its turn. Two nested one-frame waits therefore finish in frame 2.
    EXPECT_EQ(*r->log,
              Log({"outer", "a in", "a out 1", "b in", "frame 1", "b out 2", "outer done 2", "frame 2"}));
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST(CoreRoutine, RoutineThatDestroysItsObjectRunsToItsNextWaitOnly) {
    Engine e;
    Runner* r;
    make(e, r);
    e.step(kFrame);
    r->onUpdate = [r] { r->startRoutine(r->destroysItself()); };
    // Taken before the step that destroys the Runner, since r must not be used after it.
    auto log = r->log;
    e.step(kFrame);
    EXPECT_EQ(*log, Log({"after destroy"}));
    for (int i = 0; i < 3; ++i) e.step(kFrame);
    EXPECT_EQ(*log, Log({"after destroy"}));
    EXPECT_EQ(e.objectCount(), 0u);
    EXPECT_EQ(e.routineCount(), 0u);
}

// Deactivating or destroying the object stops its routines, nested ones included; a later
// activation does not bring them back, not even one in the same frame (a blink).
enum class Stop { Deactivate, DeactivateParent, Blink, BlinkParent, Destroy, DestroyComponent, StopAll };

std::string stopName(const ::testing::TestParamInfo<Stop>& p) {
    // Indexed by the enum value, so the order must match Stop.
    static const char* const names[] = {"Deactivate", "DeactivateParent", "Blink",  "BlinkParent",
                                        "Destroy",    "DestroyComponent", "StopAll"};
    return names[static_cast<int>(p.param)];
}

class CoreRoutineStop : public ::testing::TestWithParam<Stop> {};

TEST_P(CoreRoutineStop, RoutinesStopWithTheirObject) {
    Engine e;
    GameObject& parent = e.createObject("Parent");
    GameObject& o = e.createObject("Runner", &parent);
    Runner& r = o.addComponent<Runner>();
    auto log = r.log;
    r.startRoutine(r.forever());  // waits inside a nested routine
    r.startRoutine(r.realWait(0.1));
    e.step(kFrame);
    // A routine waiting in a nested one counts once, and the 0.1 s wait needs about 6 frames, so
    // both are still pending after one step.
    ASSERT_EQ(e.routineCount(), 2u);
    r.onUpdate = [&] {  // from inside a frame, as the game does it
        switch (GetParam()) {
            case Stop::Deactivate:
                o.setActive(false);
                break;
            case Stop::DeactivateParent:
                parent.setActive(false);
                break;
            case Stop::Blink:
                o.setActive(false);
                o.setActive(true);
                break;
            case Stop::BlinkParent:
                parent.setActive(false);
                parent.setActive(true);
                break;
            case Stop::Destroy:
                e.destroy(o);
                break;
            case Stop::DestroyComponent:
                e.destroy(r);
                break;
            case Stop::StopAll:
                r.stopAllRoutines();
                break;
        }
    };
    e.step(kFrame);
    // Measured after the stopping frame, so whatever that frame itself logged does not matter. The
    // 10 steps that follow would be enough for the 0.1 s wait to end and for forever to tick, had
    // either survived.
    const std::size_t before = log->size();
    for (int i = 0; i < 10; ++i) e.step(kFrame);
    EXPECT_EQ(log->size(), before);
    EXPECT_EQ(e.routineCount(), 0u);
    parent.setActive(true);
    // A destroyed object must not be touched again, so those cases skip it. For the rest, parent
    // and child are both active from here, which would expose a routine that was merely paused.
    if (GetParam() != Stop::Destroy && GetParam() != Stop::DestroyComponent) o.setActive(true);
    for (int i = 0; i < 10; ++i) e.step(kFrame);
    EXPECT_EQ(log->size(), before);
}

// A new way of stopping needs an entry here as well as in Stop, stopName and the switch.
INSTANTIATE_TEST_SUITE_P(Ways, CoreRoutineStop,
                         ::testing::Values(Stop::Deactivate, Stop::DeactivateParent, Stop::Blink,
                                           Stop::BlinkParent, Stop::Destroy, Stop::DestroyComponent,
                                           Stop::StopAll),
                         stopName);

// A routine that blinks its own object runs on to its next wait and no further; one started
// again after the blink runs.
TEST(CoreRoutine, RoutineThatBlinksItsObjectStopsAtItsNextWait) {
    Engine e;
    Runner* r = nullptr;
    make(e, r);
    auto log = r->log;
    r->startRoutine(r->blinksItself());
    EXPECT_EQ(*log, Log({"before blink", "after blink"}));
    // No step has run yet: the routine is dropped on reaching its wait, although its object is
    // active again by then.
    EXPECT_EQ(e.routineCount(), 0u);
    r->startRoutine(r->frames(1));
    for (int i = 0; i < 3; ++i) e.step(kFrame);
    EXPECT_EQ(*log, Log({"before blink", "after blink", "frame 1"}));
}

TEST(CoreRoutine, InactiveObjectCannotStartARoutine) {
    Engine e;
    Runner* r;
    GameObject& o = make(e, r);
    o.setActive(false);
    // A start that is refused returns 0 in place of a routine id.
    EXPECT_EQ(r->startRoutine(r->frames(1)), 0u);
    EXPECT_TRUE(r->log->empty());
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST(CoreRoutine, EngineShutdownReleasesWaitingNestedRoutines) {
    auto e = std::make_unique<Engine>();
    Runner* r;
    make(*e, r);
    r->startRoutine(r->forever());
    // Leaves forever suspended inside inner, so shutdown has to release the nested coroutine frame
    // along with the outer one.
    e->step(kFrame);
    e.reset();  // the leak checker sees any frame left behind
}

}  // namespace
