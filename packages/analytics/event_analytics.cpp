/*
 * Builds named events as JSON lines and holds them back in the shared event file until a
 * dependency check has completed. A check's State is shared by its task, by the handle from
 * continueWith and by whoever completes it: the next-frame list or a worker thread. Completion
 * runs the continuation, and onInput then marks the held lines ready. From then on new lines are
 * ready as they are sent.
 */
#include "packages/analytics/event_analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "packages/analytics/event_file.h"
#include "packages/analytics/json_line.h"

namespace analytics {

struct Continuation::State {
    std::mutex mutex;  // held while the continuation runs
    std::function<void(DependencyStatus)> then;
    bool done = false;
    DependencyStatus status = DependencyStatus::Available;
};

Continuation& Continuation::operator=(Continuation&& other) noexcept {
    if (this != &other) {
        reset();
        state_ = std::move(other.state_);
    }
    return *this;
}

void Continuation::reset() {
    if (!state_) return;
    {
        // Completion holds this same mutex during the callback, so a callback must not reset its
        // own handle: its thread would lock the mutex twice.
        std::lock_guard lock(state_->mutex);
        state_->then = nullptr;
    }
    state_.reset();
}

Continuation DependencyTask::continueWith(std::function<void(DependencyStatus)> then) {
    std::unique_lock lock(state_->mutex);
    if (state_->done) {
        const DependencyStatus status = state_->status;
        // Unlocked before the call, so the callback may use this task again without locking the
        // mutex twice.
        lock.unlock();
        then(status);
        return Continuation();
    }
    state_->then = std::move(then);
    return Continuation(state_);
}

EventAnalytics::EventAnalytics(engine::Engine& e) : engine::Service(e), file_(e.service<EventFile>()) {}

EventAnalytics::~EventAnalytics() {
    // Every worker is told to stop before the first join, so their waits end together and not one
    // after another.
    for (std::jthread& w : workers_) w.request_stop();
    workers_.clear();  // joins
}

void EventAnalytics::complete(const std::shared_ptr<Continuation::State>& s) {
    std::lock_guard lock(s->mutex);
    s->done = true;
    if (auto then = std::move(s->then)) {
        s->then = nullptr;
        then(s->status);
    }
}

void EventAnalytics::release() {
    // Held across the file call, as in send: a line is either queued before this pass marks it or
    // sees released_ as true.
    std::lock_guard lock(mutex_);
    if (released_) return;
    released_ = true;
    file_.release(Source::Events);
}

DependencyTask EventAnalytics::checkAndFixDependencies() {
    auto state = std::make_shared<Continuation::State>();
    state->status = result_;
    if (delivery_ == Delivery::NextFrame) {
        dueNextFrame_.push_back(state);
    } else {
        workers_.emplace_back([this, state](std::stop_token stop) {
            // A real check takes a moment; a closing game does not wait for it.
            std::mutex m;
            std::condition_variable_any cv;
            std::unique_lock lock(m);
            cv.wait_for(lock, stop, std::chrono::milliseconds(30), [] { return false; });
            if (stop.stop_requested()) return;
            complete(state);
            workerDone_ = true;
        });
    }
    return DependencyTask(std::move(state));
}

void EventAnalytics::onInput() {
    std::vector<std::shared_ptr<Continuation::State>> due;
    // Swapped out first: a continuation that starts another check adds to the emptied list, for
    // the next frame, and leaves this loop's iterators valid.
    due.swap(dueNextFrame_);
    for (const auto& s : due) {
        complete(s);
        release();
    }
    // The queue goes out from the main thread, whichever thread the check finished on.
    if (workerDone_) release();
}

void EventAnalytics::send(std::string line) {
    std::lock_guard lock(mutex_);
    file_.append(Source::Events, std::move(line), released_);
}

void EventAnalytics::logEvent(std::string_view name, std::string_view parameter, int value) {
    nlohmann::ordered_json j{{"kind", "named"}, {"name", name}, {"params", {{parameter, value}}}};
    send(jsonLine(j));
}

void EventAnalytics::logEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    // Starts as an object so that an empty list gives {} and not null. A repeated name keeps its
    // first place and takes the last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json j{{"kind", "named"}, {"name", name}, {"params", params}};
    send(jsonLine(j));
}

}  // namespace analytics
