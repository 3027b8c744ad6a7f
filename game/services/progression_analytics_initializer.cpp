#include "game/services/progression_analytics_initializer.h"

#include "engine/core/engine.h"

namespace game {

// Only a phone that asks for tracking authorisation first waits for the listener; this game
// never runs on one, so it always initialises at once.
void ProgressionAnalyticsInitializer::awake() {
    initialise();
}

void ProgressionAnalyticsInitializer::notDetermined() {
    initialise();
}
void ProgressionAnalyticsInitializer::restricted() {
    initialise();
}
void ProgressionAnalyticsInitializer::denied() {
    initialise();
}
void ProgressionAnalyticsInitializer::authorised() {
    initialise();
}

void ProgressionAnalyticsInitializer::initialise() {
    engine().service<analytics::ProgressionAnalytics>().initialise();
}

}  // namespace game
