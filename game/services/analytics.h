#pragma once
// The game's side of the two analytics services: every event the game sends goes through
// here and on to the progression service or the event service (packages/analytics).
// The latest events are also kept in order, in memory, so tests can read what the game sent.
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/service.h"

namespace analytics {
class ProgressionAnalytics;
class EventAnalytics;
class EventFile;
}  // namespace analytics

namespace game {

enum class ProgressionStatus { Start, Complete };
// As the progression service names them.
enum class AdAction { Clicked, Show, Request };
enum class AdType { Interstitial, Banner };

// One typed parameter of a named event.
struct AnalyticsParam {
    std::string name;
    std::variant<std::string, double> value;
};

struct AnalyticsEvent {
    std::string kind;        // "progression", "design", "ad" or "named"
    std::string status;      // "start" or "complete" for progression events; the action of an ad event
    std::string name;        // an ad event's placement
    std::string name2 = {};  // a progression event's second name; an ad event's ad type
    std::string param = {};  // a named event's one integer parameter; an ad event's SDK name
    int value = 0;
    double designValue = 0;                   // a design event's value
    std::vector<AnalyticsParam> params = {};  // a named event's typed parameters
};

class Analytics : public engine::Service {
  public:
    explicit Analytics(engine::Engine& e);

    static void progression(engine::Engine& e, ProgressionStatus status, std::string_view name,
                            std::string_view name2 = {});
    // An event-analytics event with one integer parameter.
    static void named(engine::Engine& e, std::string_view name, std::string_view param, int value);
    // A named event with a list of typed parameters.
    static void named(engine::Engine& e, std::string_view name, std::vector<AnalyticsParam> params);
    static void design(engine::Engine& e, std::string_view name, float value = 0);
    static void ad(engine::Engine& e, AdAction action, AdType type, std::string_view sdk,
                   std::string_view placement);

    // The latest events (at most kKept), read on the main thread between frames (tests). The ad
    // cycle sends for as long as the game runs, so older ones are let go.
    static constexpr std::size_t kKept = 4096;
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

    // The services append every later event to `path`, one JSON object a line, at the end of
    // each frame. An empty path writes nothing.
    void setOutput(std::string path);
    const std::string& output() const;
    // Writes what the services may send now (they also do at the end of every frame).
    void flush();

  private:
    // Ad callbacks may send from another thread.
    void record(AnalyticsEvent ev);
    analytics::ProgressionAnalytics& progression_;
    analytics::EventAnalytics& eventService_;
    analytics::EventFile& file_;
    std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace game
