/*
 * Maps content names to C++ types and to the operations that bindings may call on them.
 * Registration goes through insert, then addOp or addStaticOp on the entry it returned; a clash is
 * noted in problems_ and the newer registration still takes effect. Lookup by name finds the type
 * first and the entry second, so both maps must be filled together. The free functions classify a
 * binding's argument and judge whether it suits an operation.
 */
#include "engine/core/types.h"

namespace engine {

const char* describe(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "nothing";
        case ArgKind::Int:
            return "a whole number";
        case ArgKind::Float:
            return "a number";
        case ArgKind::Bool:
            return "true or false";
        case ArgKind::Text:
            return "a text";
    }
    return "?";
}

// The case numbers are positions in the OpArg variant, so reordering its alternatives means
// changing them here; index 0, nothing passed, falls to the default.
ArgKind kindOf(const OpArg& arg) {
    switch (arg.index()) {
        case 1:
            return ArgKind::Int;
        case 2:
            return ArgKind::Float;
        case 3:
            return ArgKind::Bool;
        case 4:
            return ArgKind::Text;
        default:
            return ArgKind::None;
    }
}

bool accepts(ArgKind takes, ArgKind passes) {
    switch (takes) {
        case ArgKind::None:
            return true;  // an argument given to it is left unused
        case ArgKind::Int:
            // A Float is refused although convertArg could cast it: 1.5 would arrive as 1.
            return passes == ArgKind::Int || passes == ArgKind::Bool;
        case ArgKind::Float:
            return passes == ArgKind::Int || passes == ArgKind::Float;
        case ArgKind::Bool:
            return passes == ArgKind::Bool || passes == ArgKind::Int;
        case ArgKind::Text:
            return passes == ArgKind::Text || passes == ArgKind::Int;
    }
    return false;
}

void ContentCheck::fail(std::string_view field, const std::string& what) const {
    // With where "a.json" and field "op" the text starts "a.json.op: "; an empty field drops the
    // dot as well.
    problems.push_back(where + (field.empty() ? "" : ".") + std::string(field) + ": " + what);
}

TypeRegistry::Entry& TypeRegistry::insert(Entry e) {
    if (auto named = byName_.find(e.name); named != byName_.end() && named->second != e.type)
        problems_.push_back("type name \"" + e.name + "\" is registered for two different types");
    if (auto had = byType_.find(e.type); had != byType_.end() && had->second.name != e.name)
        problems_.push_back("one type is registered as both \"" + had->second.name + "\" and \"" + e.name +
                            "\"");
    byName_.insert_or_assign(e.name, e.type);
    const std::type_index type = e.type;
    // A map keeps its nodes in place, so the returned reference stays good for the TypeBuilder
    // holding it while more types are added.
    return byType_.insert_or_assign(type, std::move(e)).first->second;
}

void TypeRegistry::addOp(Entry& e, std::string name, Op op) {
    // Instance and static operations share one set of names within a type, so both maps are
    // searched.
    if (e.ops.count(name) || e.staticOps.count(name))
        problems_.push_back(e.name + "." + name + " is registered twice");
    e.ops.insert_or_assign(std::move(name), std::move(op));
}

void TypeRegistry::addStaticOp(Entry& e, std::string name, StaticOp op) {
    if (e.ops.count(name) || e.staticOps.count(name))
        problems_.push_back(e.name + "." + name + " is registered twice");
    e.staticOps.insert_or_assign(std::move(name), std::move(op));
}

const TypeRegistry::Entry* TypeRegistry::byName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : byType(it->second);
}

const TypeRegistry::Entry* TypeRegistry::byType(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : &it->second;
}

const TypeRegistry::Op* TypeRegistry::findOp(std::string_view typeName, std::string_view name) const {
    const Entry* e = byName(typeName);
    if (!e) return nullptr;
    auto it = e->ops.find(name);
    // Null means either an unknown type or a type without this operation.
    return it == e->ops.end() ? nullptr : &it->second;
}

const TypeRegistry::StaticOp* TypeRegistry::findStaticOp(std::string_view className,
                                                         std::string_view name) const {
    const Entry* e = byName(className);
    if (!e) return nullptr;
    auto it = e->staticOps.find(name);
    return it == e->staticOps.end() ? nullptr : &it->second;
}

std::string TypeRegistry::nameOf(const Component& c) const {
    // typeid looks at the object's dynamic type, so a derived class that is not registered itself
    // gives an empty name, not its base's.
    const Entry* e = byType(typeid(c));
    return e ? e->name : std::string{};
}

}  // namespace engine
