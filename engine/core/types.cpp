#include "engine/core/types.h"

namespace engine {

const TypeRegistry::Entry* TypeRegistry::byName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : byType(it->second);
}

const TypeRegistry::Entry* TypeRegistry::byType(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : &it->second;
}

std::string TypeRegistry::nameOf(const Component& c) const {
    const Entry* e = byType(typeid(c));
    return e ? e->name : std::string{};
}

}  // namespace engine
