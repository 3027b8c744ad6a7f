#include "game/services/analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace game {

void Analytics::progression(engine::Engine& e, ProgressionStatus status, std::string_view name,
                            std::string_view name2) {
    static constexpr const char* kStatus[] = {"start", "complete", "fail"};
    e.service<Analytics>().events_.push_back({"progression", kStatus[static_cast<int>(status)],
                                              std::string(name), std::string(name2)});
}

void Analytics::named(engine::Engine& e, std::string_view name, std::string_view param,
                      int value) {
    e.service<Analytics>().events_.push_back(
        {"named", "", std::string(name), "", std::string(param), value});
}

void Analytics::design(engine::Engine& e, std::string_view name) {
    e.service<Analytics>().events_.push_back({"design", "", std::string(name)});
}

Analytics::~Analytics() {
    // The engine is going: nowhere to log a failure.
    if (!writeFailed_) writePending();
}

std::string Analytics::toJsonLine(const AnalyticsEvent& ev) {
    nlohmann::ordered_json j;
    j["kind"] = ev.kind;
    if (!ev.status.empty()) j["status"] = ev.status;
    j["name"] = ev.name;
    if (!ev.name2.empty()) j["name2"] = ev.name2;
    if (!ev.param.empty()) j["params"] = {{ev.param, ev.value}};
    // Rank names and such come from content: never let bad text stop the game.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Analytics::writePending() {
    if (output_.empty() || written_ >= events_.size()) return true;
    std::ofstream out(output_, std::ios::app);
    for (; out && written_ < events_.size(); ++written_) out << toJsonLine(events_[written_]) << '\n';
    return static_cast<bool>(out);
}

void Analytics::flush() {
    if (writeFailed_ || writePending()) return;
    writeFailed_ = true;
    engine().log().error("analytics: cannot write to " + output_ + "; events stay in memory");
}

}  // namespace game
