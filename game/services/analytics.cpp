#include "game/services/analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace game {

void Analytics::push(AnalyticsEvent ev) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(ev));
}

void Analytics::progression(engine::Engine& e, ProgressionStatus status, std::string_view name,
                            std::string_view name2) {
    static constexpr const char* kStatus[] = {"start", "complete", "fail"};
    e.service<Analytics>().push({"progression", kStatus[static_cast<int>(status)],
                                 std::string(name), std::string(name2)});
}

void Analytics::named(engine::Engine& e, std::string_view name, std::string_view param,
                      int value) {
    e.service<Analytics>().push({"named", "", std::string(name), "", std::string(param), value});
}

void Analytics::named(engine::Engine& e, std::string_view name,
                      std::vector<AnalyticsParam> params) {
    AnalyticsEvent ev{"named", "", std::string(name)};
    ev.params = std::move(params);
    e.service<Analytics>().push(std::move(ev));
}

void Analytics::design(engine::Engine& e, std::string_view name, float value) {
    AnalyticsEvent ev{"design", "", std::string(name)};
    ev.designValue = value;
    e.service<Analytics>().push(std::move(ev));
}

void Analytics::ad(engine::Engine& e, AdAction action, AdType type, std::string_view sdk,
                   std::string_view placement) {
    static constexpr const char* kAction[] = {"clicked", "show", "request"};
    static constexpr const char* kType[] = {"interstitial", "banner"};
    e.service<Analytics>().push({"ad", kAction[static_cast<int>(action)], std::string(placement),
                                 kType[static_cast<int>(type)], std::string(sdk)});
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
    if (ev.kind == "ad") {
        j = nlohmann::ordered_json{{"kind", "ad"}, {"action", ev.status}, {"type", ev.name2},
                                   {"sdk", ev.param}, {"placement", ev.name}};
    } else if (ev.kind == "design") {
        j["value"] = ev.designValue;
    } else if (!ev.param.empty()) {
        j["params"] = {{ev.param, ev.value}};
    } else if (!ev.params.empty()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const AnalyticsParam& p : ev.params)
            std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        j["params"] = params;
    }
    // Rank names and such come from content: never let bad text stop the game.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Analytics::writePending() {
    std::lock_guard lock(mutex_);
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
