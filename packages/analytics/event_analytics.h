#pragma once
// The local event analytics service: named events with one integer or a list of typed
// parameters, and the check-and-fix of its dependencies. The check completes later: on a
// worker thread in a real run, at the start of the next frame otherwise, so scripted runs
// stay the same on every machine. Events sent before a check has completed are queued.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/service.h"

namespace analytics {

class EventFile;

// 0 is available; the others say what stands in the way.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// The service's default application instance.
struct App {
    std::string name = "[DEFAULT]";
};

struct Parameter {
    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
    std::string name;
    std::variant<std::string, double> value;
};

// Keeps a continuation attached; once it is gone the continuation never runs, and while one
// runs on another thread, letting go waits for it to finish.
class Continuation {
  public:
    struct State;
    Continuation() = default;
    explicit Continuation(std::shared_ptr<State> s) : state_(std::move(s)) {}
    Continuation(Continuation&&) noexcept = default;
    Continuation& operator=(Continuation&& other) noexcept;
    Continuation(const Continuation&) = delete;
    Continuation& operator=(const Continuation&) = delete;
    ~Continuation() { reset(); }
    void reset();

  private:
    std::shared_ptr<State> state_;
};

// What a dependency check hands back: it completes later with a status.
class DependencyTask {
  public:
    explicit DependencyTask(std::shared_ptr<Continuation::State> s) : state_(std::move(s)) {}
    // `then` runs once with the status, where the check completes (at once when it already has).
    [[nodiscard]] Continuation continueWith(std::function<void(DependencyStatus)> then);

  private:
    std::shared_ptr<Continuation::State> state_;
};

class EventAnalytics : public engine::Service {
  public:
    enum class Delivery { NextFrame, WorkerThread };

    explicit EventAnalytics(engine::Engine& e);
    ~EventAnalytics() override;

    // Set before the first check: a real run completes checks on a worker thread.
    void setDelivery(Delivery d) { delivery_ = d; }
    // What the next checks complete with (a device without the services' dependencies).
    void setDependencyResult(DependencyStatus s) { result_ = s; }

    DependencyTask checkAndFixDependencies();
    App& defaultInstance() { return app_; }

    // Any thread.
    void logEvent(std::string_view name, std::string_view parameter, int value);
    void logEvent(std::string_view name, const std::vector<Parameter>& parameters);

    void onInput() override;  // completes the checks of earlier frames

  private:
    static void complete(const std::shared_ptr<Continuation::State>& s);
    void release();
    void send(std::string line);

    EventFile& file_;
    App app_;
    Delivery delivery_ = Delivery::NextFrame;
    DependencyStatus result_ = DependencyStatus::Available;
    std::mutex mutex_;       // released_ against senders on other threads
    bool released_ = false;  // a check has completed: queued events go out
    std::atomic<bool> workerDone_ = false;
    std::vector<std::shared_ptr<Continuation::State>> dueNextFrame_;
    std::vector<std::jthread> workers_;
};

}  // namespace analytics
