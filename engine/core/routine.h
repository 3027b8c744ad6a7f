#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink() {
//       co_await waitSeconds(0.5f);          // game time: stands still at time scale 0
//       co_await waitRealSeconds(1.f);       // real time: runs on during a pause
//       co_await nextFrame();
//       co_await Other();                    // run a nested routine to its end
//   }
//   startRoutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

enum class WaitKind { None, GameSeconds, RealSeconds, Frame };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;                         // requested length of the wait
        double waitedFrom = -1;                     // clock reading when the wait began; set by the scheduler
        std::coroutine_handle<promise_type> child;  // nested routine being awaited
        std::exception_ptr error;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        // A routine stopped while it waits on a nested one takes that one with it.
        ~promise_type() {
            if (child) child.destroy();
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // co_await of a nested routine: the parent waits until the child has finished.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    void await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
        parent.promise().wait = WaitKind::None;
        parent.promise().child = release();
    }
    void await_resume() const noexcept {}

  private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
        h.promise().waitedFrom = -1;
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(double s) {
    return {WaitKind::GameSeconds, s};
}
inline WaitAwaiter waitRealSeconds(double s) {
    return {WaitKind::RealSeconds, s};
}
inline WaitAwaiter nextFrame() {
    return {WaitKind::Frame, 0};
}

}  // namespace engine
