#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/component.h"

namespace engine {

// Behaviour types by name: how to make one, how to copy one, and (through reflect) its fields.
class TypeRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<std::shared_ptr<Component>()> make;
        std::function<std::shared_ptr<Component>(const Component&)> clone;
    };

    template <class T>
    void add(std::string name) {
        static_assert(std::is_copy_constructible_v<T>, "components are copied when a template is instantiated");
        Entry e{name, typeid(T), [] { return std::make_shared<T>(); },
                [](const Component& c) { return std::make_shared<T>(static_cast<const T&>(c)); }};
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
    std::map<std::type_index, Entry> byType_;
    std::map<std::string, std::type_index, std::less<>> byName_;
};

}  // namespace engine
