#pragma once
#include "engine/core/component.h"
#include "packages/analytics/event_analytics.h"

namespace game {

// Brings the event analytics service up: asks it to check and fix its dependencies and keeps
// the default application instance once they are there. Events never wait for it.
class EventAnalyticsInitializer : public engine::Behaviour {
  public:
    void start() override;
    void onDestroy() override { pending_.continuation.reset(); }

    // Set by the check's continuation, possibly on another thread; nothing else reads it.
    analytics::App* app = nullptr;

  private:
    // The check's continuation belongs to the behaviour that asked: a copy (a template
    // instantiated) starts without one, and letting go of it means it never runs.
    struct Pending {
        Pending() = default;
        Pending(const Pending&) {}
        Pending& operator=(const Pending&) { return *this; }
        analytics::Continuation continuation;
    };
    Pending pending_;
};

}  // namespace game
