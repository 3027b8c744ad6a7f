#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// The argument a control passes to the operation it is bound to.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

// Behaviour types by name: how to make one, how to copy one, (through reflect) its fields, and
// the public operations that controls bind to by name.
class TypeRegistry {
public:
    // An operation of a component; `arg` is what the binding passes (often nothing).
    using Op = std::function<void(Component& self, const OpArg& arg)>;
    // A static operation of a class (no instance).
    using StaticOp = std::function<void(const OpArg& arg)>;

    struct Entry {
        std::string name;
        std::type_index type;
        std::function<std::shared_ptr<Component>()> make;
        std::function<std::shared_ptr<Component>(const Component&)> clone;
        std::map<std::string, Op, std::less<>> ops;
    };

    // op<T>("Type", "Name", &T::Name): a method taking nothing, or one int, float, bool or
    // std::string (the binding's argument converted to it).
    template <class T>
    void op(std::string_view typeName, std::string name, void (T::*method)()) {
        addOp(typeName, std::move(name), [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); });
    }
    template <class T, class A>
    void op(std::string_view typeName, std::string name, void (T::*method)(A)) {
        addOp(typeName, std::move(name), [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(convertArg<std::decay_t<A>>(a));
        });
    }
    void staticOp(std::string className, std::string name, StaticOp fn) {
        staticOps_[std::move(className) + "." + std::move(name)] = std::move(fn);
    }
    const Op* findOp(std::string_view typeName, std::string_view name) const;
    const StaticOp* findStaticOp(std::string_view className, std::string_view name) const;

    template <class A>
    static A convertArg(const OpArg& a) {
        if constexpr (std::is_same_v<A, std::string>) {
            if (auto* s = std::get_if<std::string>(&a)) return *s;
            if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
            return {};
        } else if constexpr (std::is_same_v<A, bool>) {
            if (auto* b = std::get_if<bool>(&a)) return *b;
            if (auto* i = std::get_if<int>(&a)) return *i != 0;
            return false;
        } else {
            if (auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
            if (auto* f = std::get_if<float>(&a)) return static_cast<A>(*f);
            if (auto* b = std::get_if<bool>(&a)) return static_cast<A>(*b);
            return A{};
        }
    }

    template <class T>
    void add(std::string name) {
        static_assert(std::is_copy_constructible_v<T>, "components are copied when a template is instantiated");
        Entry e{name, typeid(T), [] { return std::make_shared<T>(); },
                [](const Component& c) { return std::make_shared<T>(static_cast<const T&>(c)); }, {}};
        byType_.insert_or_assign(typeid(T), e);
        byName_.insert_or_assign(std::move(name), typeid(T));
    }

    const Entry* byName(std::string_view name) const;
    const Entry* byType(std::type_index t) const;
    // The registered name of c's dynamic type, or empty.
    std::string nameOf(const Component& c) const;
    template <class F>
    void forEach(F f) const {
        for (const auto& [_, e] : byType_) f(e);
    }

private:
    void addOp(std::string_view typeName, std::string name, Op fn);

    std::map<std::type_index, Entry> byType_;
    std::map<std::string, StaticOp, std::less<>> staticOps_;
    std::map<std::string, std::type_index, std::less<>> byName_;
};

}  // namespace engine
