#pragma once
// The game's side of the two analytics services: every event the game sends goes through
// here. Until the services themselves exist, events are kept in order so tests can read them.
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/service.h"

namespace game {

enum class ProgressionStatus { Start, Complete, Fail };
// As the progression service names them.
enum class AdAction { Clicked, Show, Request };
enum class AdType { Interstitial, Banner };

// One typed parameter of a named event.
struct AnalyticsParam {
    std::string name;
    std::variant<std::string, double> value;
};

struct AnalyticsEvent {
    std::string kind;    // "progression", "design", "ad" or "named"
    std::string status;  // "start", "complete", "fail" for progression events; the action of an ad event
    std::string name;    // an ad event's placement
    std::string name2 = {};  // a progression event's second name; an ad event's ad type
    std::string param = {};  // a named event's one integer parameter; an ad event's SDK name
    int value = 0;
    double designValue = 0;  // a design event's value
    std::vector<AnalyticsParam> params = {};  // a named event's typed parameters
};

class Analytics : public engine::Service {
  public:
    using engine::Service::Service;

    static void progression(engine::Engine& e, ProgressionStatus status, std::string_view name,
                            std::string_view name2 = {});
    // An event-analytics event with one integer parameter.
    static void named(engine::Engine& e, std::string_view name, std::string_view param, int value);
    // A named event with a list of typed parameters.
    static void named(engine::Engine& e, std::string_view name, std::vector<AnalyticsParam> params);
    static void design(engine::Engine& e, std::string_view name, float value = 0);
    static void ad(engine::Engine& e, AdAction action, AdType type, std::string_view sdk,
                   std::string_view placement);

    ~Analytics() override;

    // Read on the main thread between frames (tests, the end-of-frame write).
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
        written_ = 0;
    }

    // Appends every later event to `path`, one JSON object a line, at the end of each frame.
    // An empty path keeps events in memory only.
    void setOutput(std::string path) { output_ = std::move(path); }
    const std::string& output() const { return output_; }
    void onEndFrame() override { flush(); }
    void flush();
    bool writePending();
    static std::string toJsonLine(const AnalyticsEvent& ev);

  private:
    // Ad callbacks may send from another thread.
    void push(AnalyticsEvent ev);
    std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
    std::string output_;
    std::size_t written_ = 0;  // events_ already in the file
    bool writeFailed_ = false;
};

}  // namespace game
