// Time in a level: the mission clock with its 59-second minute, and the countdown zone of
// ground level 4 (first run from the level's own length, later runs from 11, failing below one
// second).
#include "game/gameplay/mission_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/gameplay/level_controller_handler.h"
#include "game/services/analytics.h"
#include "tests/game/mission_fixture.h"

namespace gametest {
namespace {

using game::LevelController_Handler;
using game::Manager;

// Builds a clock with its two labels by hand; no level is needed unless a test starts one.
class MissionClock : public MissionFixture {
  protected:
    game::Clock& makeClock() {
        engine::GameObject& o = eng.createObject("Clock");
        auto& clock = o.addComponent<game::Clock>();
        clock.timersec = engine::Ref<engine::Text>(&eng.createObject("Sec", &o).addComponent<engine::Text>());
        clock.timermin = engine::Ref<engine::Text>(&eng.createObject("Min", &o).addComponent<engine::Text>());
        // The labels are attached before this frame, so the clock already has them when it first
        // runs.
        frame();
        return clock;
    }
    static std::string shows(const game::Clock& c) { return label(c.timermin) + " : " + label(c.timersec); }
};

// Seconds go from 0 to 58 and the next one raises the minute. The steps add up to 30.01, 59.01,
// 117.91 and 118.11 seconds, which read 0:30, 1:0, 1:58 and 2:0.
TEST_F(MissionClock, AMinuteIs59Seconds) {
    game::Clock& clock = makeClock();
    EXPECT_EQ(game::Clock::instance().get(), &clock);
    EXPECT_EQ(shows(clock), "0 : 0");
    seconds(30.01);
    EXPECT_EQ(shows(clock), "0 : 30");
    seconds(29);
    EXPECT_EQ(shows(clock), "1 : 0");
    seconds(58.9);
    EXPECT_EQ(shows(clock), "1 : 58");
    seconds(0.2);
    EXPECT_EQ(shows(clock), "2 : 0");
    clock.stop();
    EXPECT_EQ(prefs().getInt("Min", -1), 2);
    // The exact second is left open; what counts is that the stored value keeps to the range 0 to
    // 58.
    EXPECT_GE(prefs().getInt("Sec", -1), 0);
    EXPECT_LE(prefs().getInt("Sec", 99), 58);
}

// Pausing and stopping are separate: a time scale of 0 holds the clock without ending it, while
// stop() holds it even at full game speed.
TEST_F(MissionClock, StandsStillWhilePausedAndWhenStopped) {
    game::Clock& clock = makeClock();
    seconds(5.01);
    const std::string before = shows(clock);
    eng.setTimeScale(0);
    frame(120);
    EXPECT_EQ(shows(clock), before);
    // Time runs again from here, so the three seconds below can be held back only by stop().
    eng.setTimeScale(1.5);
    clock.stop();
    seconds(3);
    EXPECT_EQ(shows(clock), before);
    clock.stop();  // stopping again stores the same
    EXPECT_EQ(prefs().getInt("Sec", -1), 5);
    EXPECT_EQ(prefs().getInt("Min", -1), 0);
}

TEST_F(MissionClock, StartEngineSetsPlayfirstInEveryCaseTheTableHas) {
    struct Case {
        int mode, level;
    };
    // Chinook index 10 starts no engine at all, yet the clock runs and the event goes.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{1, 2}, Case{1, 10}}) {
        // The mode and level pair labels a failure, since all cases share the same checks.
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.level));
        startLevel(c.mode, c.level);
        game::Clock& clock = makeClock();
        // Cleared after the clock has started, so that a true value below can come only from
        // startEngine.
        clock.playfirst = false;
        // Emptying the log makes the last event one that this start has sent.
        eng.service<game::Analytics>().clear();
        game::GamePlayManager::instance()->startEngine();
        EXPECT_TRUE(clock.playfirst);
        ASSERT_FALSE(eng.service<game::Analytics>().events().empty());
        EXPECT_EQ(eng.service<game::Analytics>().events().back().name, "StartEngine");
    }
    // Ground level 5 runs on the bike screen, whose own startEngine has to set the flag as well.
    startLevel(0, 5);
    game::Clock& clock = makeClock();
    clock.playfirst = false;
    game::BikeGameManager::instance()->startEngine();
    EXPECT_TRUE(clock.playfirst);
}

// The running total and the stop flag are static in the handler, so they outlive a single zone and
// level; each test begins by setting up its own state.
class Countdown : public MissionFixture {
  protected:
    // Ground level 4 with its countdown zone of `first` seconds.
    LevelController_Handler& startLevel4(float first) {
        startLevel(0, 4);
        engine::GameObject& o = eng.createObject("Countdown");
        auto& zoneHandler = o.addComponent<LevelController_Handler>();
        // The length is given before the first frame, because the handler takes its starting total
        // when it starts.
        zoneHandler.realstartingtime = first;
        zoneHandler.seconds = first;
        engine::GameObject& text = eng.createObject("Counter", &o);
        zoneHandler.Countertext = engine::Ref<engine::Text>(&text.addComponent<engine::Text>());
        o.addComponent<engine::BoxCollider>().setIsTrigger(true);
        eng.createObject("PlayerCollider").setTag("Player");
        frame();
        return zoneHandler;
    }
    // The box is added on the first call and reused afterwards, so every enter and leave comes
    // from the same collider.
    engine::Collider& playerCollider() {
        engine::GameObject* p = eng.find("PlayerCollider");
        if (!p->getComponent<engine::BoxCollider>()) p->addComponent<engine::BoxCollider>();
        return *p->getComponent<engine::BoxCollider>();
    }
    bool counterShown(const LevelController_Handler& h) { return h.Countertext->gameObject().activeSelf(); }
};

// Leaving the zone starts the countdown and entering it stops and resets it. The first run begins
// at 30, any later one at 11.
TEST_F(Countdown, FirstRunFromTheLevelsLengthLaterRunsFrom11) {
    LevelController_Handler& h = startLevel4(30);
    EXPECT_TRUE(LevelController_Handler::Stoptexttimer());
    seconds(5);
    EXPECT_FLOAT_EQ(LevelController_Handler::Totaltime(), 30.f);  // waits in the zone

    h.onTriggerExit(playerCollider());
    EXPECT_TRUE(counterShown(h));
    // 30 less 20.05 leaves 9.95, and the label drops the fraction.
    seconds(20.05);
    EXPECT_EQ(label(h.Countertext), "9");

    h.onTriggerEnter(playerCollider());  // back in: stopped, hidden, reset
    EXPECT_TRUE(LevelController_Handler::Stoptexttimer());
    EXPECT_FALSE(counterShown(h));
    EXPECT_FLOAT_EQ(LevelController_Handler::Totaltime(), 11.f);
    // The label reads 1 while the total is 11, so the text of a stopped counter is not the time
    // left.
    EXPECT_EQ(label(h.Countertext), "1");
    // Waiting in the zone costs nothing: five seconds pass and no screen opens.
    seconds(5);
    EXPECT_EQ(current(), "none");

    h.onTriggerExit(playerCollider());
    // 11 less 9.9 leaves 1.1, still at least one second, so the level goes on. The next 0.2 brings
    // it to 0.9 and it fails.
    seconds(9.9);
    EXPECT_NE(current(), "LevelFail(Clone)");
    EXPECT_EQ(label(h.Countertext), "1");
    seconds(0.2);  // less than one second left: the level fails
    EXPECT_EQ(current(), "LevelFail(Clone)");
}

TEST_F(Countdown, OtherCollidersAndOtherLevelsLeaveItAlone) {
    LevelController_Handler& h = startLevel4(30);
    // The tag decides who arms the countdown, so an untagged collider leaving the zone must keep
    // it stopped.
    engine::Collider& traffic = zone("Untagged");
    h.onTriggerExit(traffic);
    EXPECT_TRUE(LevelController_Handler::Stoptexttimer());

    // On another level the zone never arms, whatever the player does.
    LevelController_Handler::Totaltime() = 4;
    // Both statics get known values before the other level starts. 4 differs from the 30 and the
    // 11 a countdown can start from, so an unwanted reset would show.
    LevelController_Handler::Stoptexttimer() = true;
    startLevel(0, 3);
    engine::GameObject& o = eng.createObject("Countdown");
    auto& other = o.addComponent<LevelController_Handler>();
    other.realstartingtime = 30;
    // Lets the handler start on level 3, where it must leave the total alone in spite of its own
    // length of 30.
    frame();
    other.onTriggerExit(playerCollider());
    EXPECT_FLOAT_EQ(LevelController_Handler::Totaltime(), 4.f);  // carried over, untouched
    EXPECT_TRUE(LevelController_Handler::Stoptexttimer());
}

}  // namespace
}  // namespace gametest
