#pragma once
// Behaviour types by name: how to make one, how to copy one, (through reflect) its fields, and
// the public operations that controls bind to by name.
//
// Adding a behaviour, from one example (GamePlayManager, in game/gameplay):
//  1. Declare its fields in reflect(); CP_FIELD names a field after its member (a trailing
//     underscore dropped); a content name that differs from the member stays explicit:
//         void reflect(engine::FieldVisitor& v) override {
//             Behaviour::reflect(v);
//             CP_FIELD(v, speed);                       // "speed"
//             engine::field(v, "nearClip", near_);  // named otherwise in content
//         }
//  2. Register it, with its operations, in its own folder's <folder>_types.cpp (engine/,
//     packages/<package>/, game/core, game/gameplay (cameras too), game/screens,
//     game/services, game/presentation). The content name is written once, at add:
//         t.add<GamePlayManager>("GamePlayManager").op("GamePaused", &GamePlayManager::GamePaused);
//         t.add<Manager>("Manager").staticOp("StartMainMenu", &Manager::StartMainMenu);  // no instance
//     A new folder gets its own <folder>_types.cpp, called from the one above it (the game's
//     from game/game_types.cpp, a package's from packages/package_types.cpp).
//  3. Content then places it by that name ({"type": "GamePlayManager", "fields": {...}}) and
//     binds controls to its operations ({"class": "GamePlayManager", "op": "GamePaused"});
//     --check-content refuses a binding whose class, operation, argument or target is wrong.
#include <concepts>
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

// What an operation takes (and what a binding passes).
enum class ArgKind { None, Int, Float, Bool, Text };
const char* describe(ArgKind kind);
ArgKind kindOf(const OpArg& arg);
// Whether an operation taking `takes` can be given `passes` (a whole number reads as a number,
// a flag or a text; nothing passed to an operation that needs a value cannot).
bool accepts(ArgKind takes, ArgKind passes);

class TypeRegistry;

// A component's own part of the content check (a control checks its bindings): problems are
// written with the component's place in its file.
struct ContentCheck {
    const TypeRegistry& types;
    const std::string& where;  // e.g. "templates/x.json.children[0].components[1] (Button)"
    std::vector<std::string>& problems;
    void fail(std::string_view field, const std::string& what) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
  public:
    struct Op {
        std::function<void(Component& self, const OpArg& arg)> call;
        ArgKind takes = ArgKind::None;
    };
    struct StaticOp {
        std::function<void(const OpArg& arg)> call;
        ArgKind takes = ArgKind::None;
    };

    struct Entry {
        std::string name;
        std::type_index type;
        std::function<std::shared_ptr<Component>()> make;
        std::function<std::shared_ptr<Component>(const Component&)> clone;
        std::map<std::string, Op, std::less<>> ops;
        std::map<std::string, StaticOp, std::less<>> staticOps;
        // Set for types with `void checkContent(const ContentCheck&) const`.
        std::function<void(const Component&, const ContentCheck&)> check;
    };

    // Registers T under `name`; the returned builder adds its operations.
    template <class T>
    TypeBuilder<T> add(std::string name);

    const Entry* byName(std::string_view name) const;
    const Entry* byType(std::type_index t) const;
    const Op* findOp(std::string_view typeName, std::string_view name) const;
    const StaticOp* findStaticOp(std::string_view className, std::string_view name) const;
    // The registered name of c's dynamic type, or empty.
    std::string nameOf(const Component& c) const;
    template <class F>
    void forEach(F f) const {
        for (const auto& [_, e] : byType_) f(e);
    }
    // Registration mistakes (a name taken by two types, an operation added twice); the content
    // check and the boot report them.
    const std::vector<std::string>& problems() const { return problems_; }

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
    template <class A>
    static constexpr ArgKind kindFor() {
        using D = std::decay_t<A>;
        if constexpr (std::is_same_v<D, std::string>)
            return ArgKind::Text;
        else if constexpr (std::is_same_v<D, bool>)
            return ArgKind::Bool;
        else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
            return ArgKind::Int;
        else
            return ArgKind::Float;
    }

  private:
    template <class T>
    friend class TypeBuilder;
    Entry& insert(Entry e);
    void addOp(Entry& e, std::string name, Op op);
    void addStaticOp(Entry& e, std::string name, StaticOp op);

    std::map<std::type_index, Entry> byType_;
    std::map<std::string, std::type_index, std::less<>> byName_;
    std::vector<std::string> problems_;
};

// Adds the operations of one registered type. Member functions of T or of a base of T, taking
// nothing or one int, float, bool or std::string (the binding's argument converted to it); an
// overloaded member needs a static_cast to the one meant.
template <class T>
class TypeBuilder {
  public:
    TypeBuilder(TypeRegistry& r, TypeRegistry::Entry& e) : registry_(r), entry_(e) {}

    template <class C>
        requires std::derived_from<T, C>
    TypeBuilder& op(std::string name, void (C::*method)()) {
        registry_.addOp(
            entry_, std::move(name),
            {[method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); }, ArgKind::None});
        return *this;
    }
    template <class C, class A>
        requires std::derived_from<T, C>
    TypeBuilder& op(std::string name, void (C::*method)(A)) {
        registry_.addOp(entry_, std::move(name),
                        {[method](Component& c, const OpArg& a) {
                             (static_cast<T&>(c).*method)(TypeRegistry::convertArg<std::decay_t<A>>(a));
                         },
                         TypeRegistry::kindFor<A>()});
        return *this;
    }
    // An operation of the class itself, called with no instance.
    TypeBuilder& staticOp(std::string name, void (*fn)()) {
        registry_.addStaticOp(entry_, std::move(name), {[fn](const OpArg&) { fn(); }, ArgKind::None});
        return *this;
    }
    template <class A>
    TypeBuilder& staticOp(std::string name, void (*fn)(A)) {
        registry_.addStaticOp(entry_, std::move(name),
                              {[fn](const OpArg& a) { fn(TypeRegistry::convertArg<std::decay_t<A>>(a)); },
                               TypeRegistry::kindFor<A>()});
        return *this;
    }
    TypeBuilder& staticOp(std::string name, ArgKind takes, std::function<void(const OpArg&)> fn) {
        registry_.addStaticOp(entry_, std::move(name), {std::move(fn), takes});
        return *this;
    }

  private:
    TypeRegistry& registry_;
    TypeRegistry::Entry& entry_;
};

template <class T>
TypeBuilder<T> TypeRegistry::add(std::string name) {
    static_assert(std::is_copy_constructible_v<T>, "components are copied when a template is instantiated");
    Entry e{std::move(name),
            typeid(T),
            [] { return std::make_shared<T>(); },
            [](const Component& c) { return std::make_shared<T>(static_cast<const T&>(c)); },
            {},
            {},
            {}};
    if constexpr (requires(const T& t, const ContentCheck& c) { t.checkContent(c); })
        e.check = [](const Component& c, const ContentCheck& check) {
            static_cast<const T&>(c).checkContent(check);
        };
    return TypeBuilder<T>(*this, insert(std::move(e)));
}

}  // namespace engine
