#pragma once
// Bindings: the operation a control calls, as written in its template, and run-time listeners.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/types.h"

namespace engine {

class Engine;

// {"target": "path/in/template", "class": "MainMenuHandler", "op": "GoToSettings", "arg": "1"}
// `class` is a registered component type (the component of that type on `target` is called)
// or a class with static operations such as "Manager" (no target needed). `arg` is written as
// text and read as a whole number, a number, true/false, or else a text; empty: no argument.
struct Binding {
    Ref<GameObject> target;
    std::string className;
    std::string op;
    std::string arg;

    void reflect(FieldVisitor& v) {
        CP_FIELD(v, target);
        field(v, "class", className);
        CP_FIELD(v, op);
        CP_FIELD(v, arg);
    }

    bool hasArg() const { return !arg.empty(); }
    OpArg argument() const;
    // "Class.Op" or "Class.Op(arg)".
    std::string describe() const;
    // Whether a script's argument names this binding's argument: compared as numbers when both
    // are numbers, else as text (which covers true/false).
    bool argMatches(const std::string& token) const;
    // The component the operation runs on (null for a static operation or when it is missing).
    Component* receiver(const TypeRegistry& types) const;

    // Calls the operation with its own argument, or `dynamicArg` when it has none. A missing
    // target, class or operation is written to the engine log at error level; nothing throws.
    bool invoke(Engine& engine, const OpArg& dynamicArg = {}) const;
};

void invokeAll(Engine& engine, const std::vector<Binding>& bindings, const OpArg& dynamicArg = {});

// The content check of a control's bindings, written at `field[i]`: each names a registered
// class and an operation of it that takes what the binding passes (its own argument, or else
// `passes`, what the control gives); an operation on an instance needs a target carrying the class.
void checkBindings(const ContentCheck& check, std::string_view field, const std::vector<Binding>& bindings,
                   ArgKind passes);

// Listeners added at run time. Ids remove them; a listener tied to a component is skipped once
// the component is gone. Raising iterates a snapshot. Copies (template instantiation) start
// with no listeners.
template <class... Args>
class UiEvent {
  public:
    using Id = int;
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    Id add(std::function<void(Args...)> fn) { return push(std::move(fn), {}, false); }
    Id add(Component& owner, std::function<void(Args...)> fn) {
        return push(std::move(fn), std::weak_ptr<const void>(owner.sharedSelf()), true);
    }
    void remove(Id id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    void raise(Args... args) {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e.owned && e.owner.expired()) continue;
            e.fn(args...);
        }
    }

  private:
    struct Entry {
        Id id;
        std::function<void(Args...)> fn;
        std::weak_ptr<const void> owner;
        bool owned;
    };
    Id push(std::function<void(Args...)> fn, std::weak_ptr<const void> owner, bool owned) {
        entries_.push_back({++last_, std::move(fn), std::move(owner), owned});
        return last_;
    }
    std::vector<Entry> entries_;
    Id last_ = 0;
};

}  // namespace engine
