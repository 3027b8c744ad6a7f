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

    ~Analytics() override;

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void clear() {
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
    std::vector<AnalyticsEvent> events_;
    std::string output_;
    std::size_t written_ = 0;  // events_ already in the file
    bool writeFailed_ = false;
};

}  // namespace game
