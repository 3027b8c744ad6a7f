// The two start-up behaviours: the event service's dependency check keeps the application
// instance or logs one error line with the status, and the progression service is initialised
// at creation and by each tracking-authorisation answer.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/services/event_analytics_initializer.h"
#include "game/services/progression_analytics_initializer.h"
#include "packages/analytics/event_analytics.h"
#include "packages/analytics/progression_analytics.h"

namespace {

using analytics::DependencyStatus;

int errorLines(engine::Engine& e) {
    int n = 0;
    for (const auto& line : e.log().history()) n += line.level == engine::LogLevel::Error;
    return n;
}

TEST(AnalyticsStartUp, TheDependencyCheckKeepsTheAppOrLogsItsStatus) {
    struct Case {
        DependencyStatus result;
        bool appSet;
        const char* line;  // the error line, or none
    };
    const Case cases[] = {
        {DependencyStatus::Available, true, nullptr},
        {DependencyStatus::UnavailableMissing, false,
         "Could not resolve all event analytics dependencies: 3"},
        {DependencyStatus::UnavailableOther, false, "Could not resolve all event analytics dependencies: 7"},
    };
    for (const Case& c : cases) {
        engine::Engine e;
        e.service<analytics::EventAnalytics>().setDependencyResult(c.result);
        auto& init = e.createObject("Analytics").addComponent<game::EventAnalyticsInitializer>();
        e.step(1.0 / 60);  // starts and asks
        EXPECT_EQ(init.app, nullptr) << "the check completes later";
        e.step(1.0 / 60);
        e.step(1.0 / 60);
        EXPECT_EQ(init.app, c.appSet ? &e.service<analytics::EventAnalytics>().defaultInstance() : nullptr);
        EXPECT_EQ(errorLines(e), c.line ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(e.log().contains(c.line, engine::LogLevel::Error));
        }
    }
}

// Removes its object in the frame it starts, as a scene load replacing it would.
class GoesAtOnce : public engine::Behaviour {
  public:
    void start() override { engine().destroy(gameObject()); }
};

TEST(AnalyticsStartUp, AnInitializerGoneBeforeTheCheckCompletesIsLeftAlone) {
    engine::Engine e;
    e.service<analytics::EventAnalytics>().setDependencyResult(DependencyStatus::UnavailableMissing);
    engine::GameObject& o = e.createObject("Analytics");
    o.addComponent<game::EventAnalyticsInitializer>();
    o.addComponent<GoesAtOnce>();
    e.step(1.0 / 60);  // asks, and is gone at the end of the frame: the check completes after
    e.step(1.0 / 60);
    EXPECT_EQ(errorLines(e), 0);
}

TEST(AnalyticsStartUp, ProgressionIsInitialisedAtCreationAndByEveryTrackingAnswer) {
    engine::Engine e;
    auto& service = e.service<analytics::ProgressionAnalytics>();
    auto& init = e.createObject("Analytics").addComponent<game::ProgressionAnalyticsInitializer>();
    EXPECT_TRUE(service.initialised());
    EXPECT_EQ(service.initialiseCalls(), 1);
    analytics::TrackingAuthorisationListener& listener = init;
    listener.notDetermined();
    listener.restricted();
    listener.denied();
    listener.authorised();
    EXPECT_EQ(service.initialiseCalls(), 5);
}

}  // namespace
