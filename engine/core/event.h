#pragma once
// Ordered event handlers. Subscribing appends; unsubscribing removes the most recent equal
// entry; raising iterates a snapshot, so changes during a raise apply from the next raise.
// Handlers that belong to a component are never called once it is gone.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    // A method of a component (or of any object held by shared_ptr via sharedSelf()).
    template <class T>
    void add(T& target, void (T::*method)(Args...)) {
        handlers_.push_back(make(target, method));
    }
    template <class T>
    void remove(T& target, void (T::*method)(Args...)) {
        removeEqual(make(target, method));
    }
    // A free or static function.
    void add(void (*fn)(Args...)) { handlers_.push_back(make(fn)); }
    void remove(void (*fn)(Args...)) { removeEqual(make(fn)); }

    void raise(Args... args) {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) {
            if (h.owned) {
                auto keep = h.owner.lock();
                if (!keep) continue;
                h.call(args...);
            } else {
                h.call(args...);
            }
        }
    }
    std::size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

  private:
    struct Handler {
        bool owned = false;
        std::weak_ptr<const void> owner;
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> key{};
        std::function<void(Args...)> call;
        bool equals(const Handler& o) const { return target == o.target && key == o.key; }
    };

    template <class T>
    static Handler make(T& target, void (T::*method)(Args...)) {
        Handler h;
        h.owned = true;
        h.owner = std::static_pointer_cast<const void>(target.sharedSelf());
        h.target = &target;
        static_assert(sizeof(method) <= sizeof(h.key));
        std::memcpy(h.key.data(), &method, sizeof(method));
        T* t = &target;
        h.call = [t, method](Args... a) { (t->*method)(a...); };
        return h;
    }
    static Handler make(void (*fn)(Args...)) {
        Handler h;
        std::memcpy(h.key.data(), &fn, sizeof(fn));
        h.call = fn;
        return h;
    }
    void removeEqual(const Handler& h) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->equals(h)) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Handler> handlers_;
};

}  // namespace engine
