/*
 * Starts an asynchronous dependency check and stores the service's default application instance if
 * it succeeds; otherwise the status is logged as a number and app stays null.
 */
#include "game/services/event_analytics_initializer.h"

#include <string>

#include "engine/core/engine.h"

namespace game {

void EventAnalyticsInitializer::start() {
    analytics::EventAnalytics& service = engine().service<analytics::EventAnalytics>();
    engine::Engine* e = &engine();
    // Kept as a member because the callback uses this object, and onDestroy() has to be able to
    // drop it.
    pending_.continuation = service.checkAndFixDependencies().continueWith(
        [this, e, &service](analytics::DependencyStatus status) {
            if (status == analytics::DependencyStatus::Available) {
                app = &service.defaultInstance();
            } else {
                e->log().error("Could not resolve all event analytics dependencies: " +
                               std::to_string(static_cast<int>(status)));
            }
        });
}

}  // namespace game
