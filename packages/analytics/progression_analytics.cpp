/*
 * Turns progression, design and ad events into single JSON lines and hands them to the EventFile
 * shared with the other analytics service. Each event method builds an ordered object, so the keys
 * keep the order written here, and passes its text to send. There initialised_ decides whether the
 * line goes in ready or held. Events may therefore come before initialise, which sets that flag
 * and then frees the held lines.
 */
#include "packages/analytics/progression_analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "packages/analytics/event_file.h"
#include "packages/analytics/json_line.h"

namespace analytics {

namespace {
const char* toString(ProgressionStatus s) {
    return s == ProgressionStatus::Start ? "start" : "complete";
}
const char* toString(AdAction a) {
    switch (a) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::Request:
            return "request";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}
const char* toString(AdType t) {
    return t == AdType::Interstitial ? "interstitial" : "banner";
}
}  // namespace

ProgressionAnalytics::ProgressionAnalytics(engine::Engine& e)
    : engine::Service(e), file_(e.service<EventFile>()) {}

void ProgressionAnalytics::initialise() {
    {
        std::lock_guard lock(mutex_);
        // Counts repeated calls too, so it can exceed one while the release below still happens
        // once.
        ++initialiseCalls_;
        if (initialised_) return;
        initialised_ = true;
    }
    // Flag first, release second: a line appended before the flag changed is already queued for
    // this call to free, and a later one goes in ready.
    file_.release(Source::Progression);
}

bool ProgressionAnalytics::initialised() const {
    std::lock_guard lock(mutex_);
    return initialised_;
}

int ProgressionAnalytics::initialiseCalls() const {
    std::lock_guard lock(mutex_);
    return initialiseCalls_;
}

void ProgressionAnalytics::send(std::string line) {
    // Under the lock, so an event never slips between `initialise` and its release.
    std::lock_guard lock(mutex_);
    file_.append(Source::Progression, std::move(line), initialised_);
}

void ProgressionAnalytics::progressionEvent(ProgressionStatus status, std::string_view name) {
    nlohmann::ordered_json j{{"kind", "progression"}, {"status", toString(status)}, {"name", name}};
    send(jsonLine(j));
}

void ProgressionAnalytics::progressionEvent(ProgressionStatus status, std::string_view name,
                                            std::string_view name2) {
    // name2 is written even when empty; the one-name form has no such key.
    nlohmann::ordered_json j{
        {"kind", "progression"}, {"status", toString(status)}, {"name", name}, {"name2", name2}};
    send(jsonLine(j));
}

void ProgressionAnalytics::designEvent(std::string_view name, float value) {
    // The float is widened to double, so 0.1f is written as 0.10000000149011612; NaN and infinity
    // come out as null.
    nlohmann::ordered_json j{{"kind", "design"}, {"name", name}, {"value", value}};
    send(jsonLine(j));
}

void ProgressionAnalytics::adEvent(AdAction action, AdType type, std::string_view sdkName,
                                   std::string_view placement) {
    nlohmann::ordered_json j{{"kind", "ad"},
                             {"action", toString(action)},
                             {"type", toString(type)},
                             {"sdk", sdkName},
                             {"placement", placement}};
    send(jsonLine(j));
}

}  // namespace analytics
