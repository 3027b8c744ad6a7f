#pragma once
// Weak handles to scene objects and components. A handle reads as none once its target has
// been destroyed (after the end-of-frame sweep); it never dangles.
#include <memory>

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live target (a GameObject or a Component); null gives an empty handle.
    Ref(T* target) {
        if (target) ptr_ = std::static_pointer_cast<T>(target->sharedSelf());
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.weak()) {}

    // The target, or nullptr when it is gone. Valid until the end of the current frame.
    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool alive() const { return !ptr_.expired(); }
    explicit operator bool() const { return alive(); }
    void reset() { ptr_.reset(); }

    const std::weak_ptr<T>& weak() const { return ptr_; }
    // Same target, compared by identity (a gone target compares equal to none).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::weak_ptr<T> ptr_;
};

// True when `r` names a live target.
template <class T>
bool alive(const Ref<T>& r) {
    return r.alive();
}

}  // namespace engine
