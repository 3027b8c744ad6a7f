#pragma once
// The game's side of the two analytics services: every event the game sends goes through
// here. Until the services themselves exist, events are kept in order so tests can read them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace game {

enum class ProgressionStatus { Start, Complete, Fail };

struct AnalyticsEvent {
    std::string kind;    // "progression", "design" or "named"
    std::string status;  // "start", "complete", "fail" for progression events
    std::string name;
    std::string name2 = {};  // a progression event's second name, when it has one
    std::string param = {};  // a named event's one integer parameter
    int value = 0;
};

class Analytics : public engine::Service {
  public:
    using engine::Service::Service;

    static void progression(engine::Engine& e, ProgressionStatus status, std::string_view name,
                            std::string_view name2 = {});
    // An event-analytics event with one integer parameter.
    static void named(engine::Engine& e, std::string_view name, std::string_view param, int value);
    static void design(engine::Engine& e, std::string_view name);

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

  private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace game
