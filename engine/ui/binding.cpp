/*
 * Turns the text of a control's bindings into calls on components or static operations. At run
 * time a binding finds its class in the type registry, picks the live component on its target and
 * passes either its own parsed argument or the value the control supplies; failures are logged and
 * returned as false. The content check follows similar lookups without calling anything and
 * compares argument kinds, so a bad template is reported by field and index.
 */
#include "engine/ui/binding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.h"

namespace engine {

namespace {

// Succeeds only if the whole text is one int: "12px" and "1.5" stop early, and a value beyond
// int's range sets an error code.
bool parseInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// The end pointer must reach the end of the text, so trailing characters are refused; the finite
// test turns away "inf" and "nan", which strtod accepts.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

OpArg Binding::argument() const {
    if (arg.empty()) return {};
    if (arg == "true") return true;
    if (arg == "false") return false;
    int i = 0;
    // Whole numbers are tried first, so "1" stays an int while "1.0" becomes a float. Digits too
    // large for an int also end up as a float.
    if (parseInt(arg, i)) return i;
    double d = 0;
    if (parseNumber(arg, d)) return static_cast<float>(d);
    return arg;
}

std::string Binding::describe() const {
    std::string s = className + "." + op;
    if (hasArg()) s += "(" + arg + ")";
    return s;
}

bool Binding::argMatches(const std::string& token) const {
    double a = 0, b = 0;
    // "1" matches "1.0" here, though argument() gives them different types.
    if (parseNumber(arg, a) && parseNumber(token, b)) return a == b;
    return arg == token;
}

Component* Binding::receiver(const TypeRegistry& types) const {
    const TypeRegistry::Entry* e = types.byName(className);
    GameObject* t = target.get();
    if (!e || !t) return nullptr;
    for (const auto& c : t->components()) {
        const Component& comp =
            *c;  // named first: typeid of a call through the pointer looks like a side effect
        // The exact dynamic type must match, so a component of a derived class does not answer to
        // its base's name.
        if (!comp.destroyPending() && std::type_index(typeid(comp)) == e->type) return c.get();
    }
    return nullptr;
}

bool Binding::invoke(Engine& engine, const OpArg& dynamicArg) const {
    const TypeRegistry& types = engine.types();
    const OpArg a = hasArg() ? argument() : dynamicArg;
    if (types.byName(className)) {
        const TypeRegistry::Op* fn = types.findOp(className, op);
        Component* c = receiver(types);
        if (fn && c) {
            fn->call(*c, a);
            return true;
        }
        // A registered class with only a static operation of this name passes both checks and
        // reaches the static call below.
        if (!fn && !types.findStaticOp(className, op)) {
            engine.log().error("UI binding " + describe() + ": " + className + " has no operation " + op);
            return false;
        }
        // An instance operation without its component ends here, even if a static one shares the
        // name.
        if (fn) {
            engine.log().error("UI binding " + describe() + ": no " + className + " on the target object");
            return false;
        }
    }
    if (const TypeRegistry::StaticOp* s = types.findStaticOp(className, op)) {
        s->call(a);
        return true;
    }
    engine.log().error("UI binding " + describe() + ": no such operation");
    return false;
}

namespace {

// Returns the first problem found, or an empty string when the binding is sound.
std::string checkBinding(const TypeRegistry& types, const Binding& b, ArgKind passes) {
    if (b.className.empty()) return "names no class";
    const TypeRegistry::Entry* e = types.byName(b.className);
    if (!e) return "unknown class \"" + b.className + "\"";
    ArgKind takes;
    const bool onInstance = e->ops.count(b.op) > 0;
    if (onInstance)
        takes = e->ops.find(b.op)->second.takes;
    else if (auto s = e->staticOps.find(b.op); s != e->staticOps.end())
        takes = s->second.takes;
    else
        return b.className + " has no operation \"" + b.op + "\"";
    const ArgKind given = b.hasArg() ? kindOf(b.argument()) : passes;
    if (!accepts(takes, given))
        return b.describe() + " takes " + describe(takes) + " but is given " + describe(given);
    if (onInstance) {
        // A target the template names but does not hold is reported where it is read.
        GameObject* t = b.target.get();
        if (!t) return b.describe() + " needs a target carrying " + b.className;
        if (!b.receiver(types)) return "target \"" + t->name() + "\" has no " + b.className;
    }
    return {};
}

}  // namespace

void checkBindings(const ContentCheck& check, std::string_view field, const std::vector<Binding>& bindings,
                   ArgKind passes) {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const std::string problem = checkBinding(check.types, bindings[i], passes);
        // A problem in the third binding of "onClick" is reported at "onClick[2]", and the loop
        // goes on to the rest.
        if (!problem.empty()) check.fail(std::string(field) + "[" + std::to_string(i) + "]", problem);
    }
}

void invokeAll(Engine& engine, const std::vector<Binding>& bindings, const OpArg& dynamicArg) {
    // A copy: an operation may destroy or change the control that holds the list.
    const std::vector<Binding> snapshot = bindings;
    // The result is ignored, so a binding that fails does not stop those after it.
    for (const auto& b : snapshot) b.invoke(engine, dynamicArg);
}

}  // namespace engine
