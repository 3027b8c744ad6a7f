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

void TypeRegistry::addOp(std::string_view typeName, std::string name, Op fn) {
    auto it = byName_.find(typeName);
    if (it == byName_.end()) return;
    byType_.at(it->second).ops[std::move(name)] = std::move(fn);
}

const TypeRegistry::Op* TypeRegistry::findOp(std::string_view typeName, std::string_view name) const {
    const Entry* e = byName(typeName);
    if (!e) return nullptr;
    auto it = e->ops.find(name);
    return it == e->ops.end() ? nullptr : &it->second;
}

const TypeRegistry::StaticOp* TypeRegistry::findStaticOp(std::string_view className, std::string_view name) const {
    auto it = staticOps_.find(std::string(className) + "." + std::string(name));
    return it == staticOps_.end() ? nullptr : &it->second;
}

std::string TypeRegistry::nameOf(const Component& c) const {
    const Entry* e = byType(typeid(c));
    return e ? e->name : std::string{};
}

}  // namespace engine
