/*
 * Each static sender looks up the Analytics service, stores a copy of the event in a bounded list
 * and forwards the event to the progression or the event service, translating the game's enums on
 * the way. The mutex covers changes to that list, since senders may run on several threads;
 * forwarding happens outside the lock. Output to disk is left to the EventFile service, which also
 * holds the path.
 */
#include "game/services/analytics.h"

#include "engine/core/engine.h"
#include "packages/analytics/event_analytics.h"
#include "packages/analytics/event_file.h"
#include "packages/analytics/progression_analytics.h"

namespace game {

namespace {
analytics::ProgressionStatus toService(ProgressionStatus s) {
    return s == ProgressionStatus::Start ? analytics::ProgressionStatus::Start
                                         : analytics::ProgressionStatus::Complete;
}
analytics::AdAction toService(AdAction a) {
    // Request leaves the switch and shares the return below, which also gives the function a
    // result for a value outside the enum.
    switch (a) {
        case AdAction::Clicked:
            return analytics::AdAction::Clicked;
        case AdAction::Show:
            return analytics::AdAction::Show;
        case AdAction::Request:
            break;
    }
    return analytics::AdAction::Request;
}
analytics::AdType toService(AdType t) {
    return t == AdType::Interstitial ? analytics::AdType::Interstitial : analytics::AdType::Banner;
}
}  // namespace

// The services are found here, on the main thread, so senders on other threads never create one.
Analytics::Analytics(engine::Engine& e)
    : engine::Service(e),
      progression_(e.service<analytics::ProgressionAnalytics>()),
      eventService_(e.service<analytics::EventAnalytics>()),
      file_(e.service<analytics::EventFile>()) {}

void Analytics::record(AnalyticsEvent ev) {
    std::lock_guard lock(mutex_);
    // A full list of 4096 loses its oldest 2048 at once, so it holds 2049 after the push. Dropping
    // half moves the remaining events once in 2048 additions instead of on each one.
    if (events_.size() >= kKept) events_.erase(events_.begin(), events_.begin() + kKept / 2);
    events_.push_back(std::move(ev));
}

// A name2 left out has a null data pointer, while "" has a non-null one. That is how the two are
// told apart when sending; both are empty, so the kept record looks the same for either.
void Analytics::progression(engine::Engine& e, ProgressionStatus status, std::string_view name,
                            std::string_view name2) {
    Analytics& a = e.service<Analytics>();
    a.record({"progression", status == ProgressionStatus::Start ? "start" : "complete", std::string(name),
              std::string(name2)});
    // A second name is sent as one, even an empty rank name.
    if (name2.data() != nullptr)
        a.progression_.progressionEvent(toService(status), name, name2);
    else
        a.progression_.progressionEvent(toService(status), name);
}

void Analytics::named(engine::Engine& e, std::string_view name, std::string_view param, int value) {
    Analytics& a = e.service<Analytics>();
    a.record({"named", "", std::string(name), "", std::string(param), value});
    a.eventService_.logEvent(name, param, value);
}

void Analytics::named(engine::Engine& e, std::string_view name, std::vector<AnalyticsParam> params) {
    Analytics& a = e.service<Analytics>();
    std::vector<analytics::Parameter> sent;
    sent.reserve(params.size());
    for (const AnalyticsParam& p : params)
        std::visit([&](const auto& v) { sent.emplace_back(p.name, v); }, p.value);
    a.eventService_.logEvent(name, sent);
    AnalyticsEvent ev{"named", "", std::string(name)};
    // Moved only now, after the loop above has read the parameters and the event has gone out.
    ev.params = std::move(params);
    a.record(std::move(ev));
}

void Analytics::design(engine::Engine& e, std::string_view name, float value) {
    Analytics& a = e.service<Analytics>();
    AnalyticsEvent ev{"design", "", std::string(name)};
    ev.designValue = value;
    a.record(std::move(ev));
    a.progression_.designEvent(name, value);
}

void Analytics::ad(engine::Engine& e, AdAction action, AdType type, std::string_view sdk,
                   std::string_view placement) {
    // Both tables are indexed by the enum value, so their order must follow AdAction and AdType:
    // Show is 1 and gives "show". A new enumerator needs an entry here.
    static constexpr const char* kAction[] = {"clicked", "show", "request"};
    static constexpr const char* kType[] = {"interstitial", "banner"};
    Analytics& a = e.service<Analytics>();
    a.record({"ad", kAction[static_cast<int>(action)], std::string(placement), kType[static_cast<int>(type)],
              std::string(sdk)});
    a.progression_.adEvent(toService(action), toService(type), sdk, placement);
}

void Analytics::setOutput(std::string path) {
    file_.setPath(std::move(path));
}
const std::string& Analytics::output() const {
    return file_.path();
}
void Analytics::flush() {
    file_.flush();
}

}  // namespace game
