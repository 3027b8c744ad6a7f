/*
 * Fills declared fields from a JSON node and gathers problems as messages with a path, so one bad
 * field does not stop the rest. A visit looks its key up through take, which also notes it as
 * used, and then acts only in the pass its kind belongs to. Records and lists go through in both
 * passes by building a nested reader over the inner node, which shares the content and the error
 * list. Once a record's values are read, the noted keys show which ones no field asked for.
 */
#include "engine/content/json_fields.h"

#include <climits>
#include <cmath>
#include <limits>

#include "engine/content/content.h"
#include "engine/core/object.h"

namespace engine {

using nlohmann::json;

// The node, the content and the error list are held by reference and must outlive the reader. With
// `element` set, the node is itself the value, as for a list entry, and names are not looked up.
JsonFieldReader::JsonFieldReader(const json& node, bool element, Pass pass, Content& content,
                                 Resolver resolver, std::string where, std::vector<std::string>& errors)
    : node_(node),
      element_(element),
      pass_(pass),
      content_(content),
      resolver_(std::move(resolver)),
      where_(std::move(where)),
      errors_(errors) {}

// Null means the key is absent, and callers then leave the field as it was. The key counts as used
// before its type is checked, so a value of the wrong type is not also reported as unknown.
const json* JsonFieldReader::take(std::string_view name) {
    if (element_) return &node_;
    if (!node_.is_object()) return nullptr;
    auto it = node_.find(name);
    if (it == node_.end()) return nullptr;
    used_.insert(std::string(name));
    return &*it;
}

// With where_ "door" and the name "size" this gives "door.size". An element's where_ already ends
// in its index, as in "door.parts[2]", so nothing is added.
std::string JsonFieldReader::at(std::string_view name) const {
    if (element_ || name.empty()) return where_;
    return where_ + "." + std::string(name);
}

void JsonFieldReader::fail(std::string_view name, const std::string& what) {
    errors_.push_back(at(name) + ": " + what);
}

void JsonFieldReader::visit(std::string_view name, bool& v) {
    const json* j = take(name);
    if (!j || pass_ != Pass::Values) return;
    if (!j->is_boolean()) return fail(name, "expected true or false");
    v = j->get<bool>();
}

// A number written with a decimal point, such as 3.0, is stored as floating point and refused
// here, even though its value is whole.
void JsonFieldReader::visit(std::string_view name, int& v) {
    const json* j = take(name);
    if (!j || pass_ != Pass::Values) return;
    // Large unsigned values would wrap when read as signed.
    if (!j->is_number_integer() || (j->is_number_unsigned() && j->get<unsigned long long>() > INT_MAX) ||
        j->get<long long>() < std::numeric_limits<int>::min() ||
        j->get<long long>() > std::numeric_limits<int>::max())
        return fail(name, "expected a 32-bit whole number");
    v = static_cast<int>(j->get<long long>());
}

void JsonFieldReader::visit(std::string_view name, float& v) {
    const json* j = take(name);
    if (!j || pass_ != Pass::Values) return;
    // The limit is tested as a double, since 1e39 fits there but not in a float. The negated
    // comparison also turns away NaN, for which `<=` is false.
    if (!j->is_number() || !(std::abs(j->get<double>()) <= std::numeric_limits<float>::max()))
        return fail(name, "expected a number");
    v = j->get<float>();
}

void JsonFieldReader::visit(std::string_view name, std::string& v) {
    const json* j = take(name);
    if (!j || pass_ != Pass::Values) return;
    if (!j->is_string()) return fail(name, "expected a text");
    v = j->get<std::string>();
}

template <int N, class V>
void JsonFieldReader::readVec(std::string_view name, V& v) {
    const json* j = take(name);
    if (!j || pass_ != Pass::Values) return;
    // The length must match exactly: a shorter list would be read past its end, and a longer one
    // would lose numbers silently.
    if (!j->is_array() || j->size() != N)
        return fail(name, "expected a list of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        const json& e = (*j)[static_cast<std::size_t>(i)];
        if (!e.is_number() || !(std::abs(e.get<double>()) <= std::numeric_limits<float>::max()))
            return fail(name, "expected a list of " + std::to_string(N) + " numbers");
        v[i] = e.get<float>();
    }
}

void JsonFieldReader::visit(std::string_view name, Vec2& v) {
    readVec<2>(name, v);
}
void JsonFieldReader::visit(std::string_view name, Vec3& v) {
    readVec<3>(name, v);
}

void JsonFieldReader::visit(std::string_view name, Vec4& v) {
    // Colours may also be written "#rrggbb" or "#rrggbbaa".
    if (pass_ == Pass::Values) {
        // This looks without take because the value may turn out to be a list, which readVec takes
        // for itself. The contains test must come first, as indexing a const JSON object by a
        // missing key is undefined.
        const json* j =
            element_ ? &node_
                     : (node_.is_object() && node_.contains(name) ? &node_[std::string(name)] : nullptr);
        if (j && j->is_string()) {
            // Called only to mark the key as used; j already points at the value.
            take(name);
            const std::string s = j->get<std::string>();
            auto hex = [](char c) -> int {
                if (c >= '0' && c <= '9') return c - '0';
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                return -1;
            };
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
                return fail(name, "expected a colour \"#rrggbb\"");
            // Alpha starts at 1, so the six-digit form is opaque.
            float c[4] = {0, 0, 0, 1};
            // Each round reads two digits after the '#'. For "#ff8000", i = 0 gives 255 / 255 = 1,
            // i = 2 gives 128 / 255, about 0.502, and i = 4 gives 0; i = 6 ends the loop.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
                if (hi < 0 || lo < 0) return fail(name, "expected a colour \"#rrggbb\"");
                c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
            }
            // Assigned only after all digits were read, so a malformed colour leaves the field
            // unchanged.
            v = {c[0], c[1], c[2], c[3]};
            return;
        }
    }
    readVec<4>(name, v);
}

void JsonFieldReader::visit(std::string_view name, RefSlot& v) {
    // The key is taken in the Values pass too, although nothing is read then: unknown keys are
    // reported in that pass, and this one must already count as used.
    const json* j = take(name);
    if (!j || pass_ != Pass::References) return;
    // Null and the empty text both clear the reference, which differs from leaving the key out:
    // that keeps the slot as it was.
    if (j->is_null()) {
        v.assign(nullptr);
        return;
    }
    if (!j->is_string()) return fail(name, "expected the path of an object in this template");
    const std::string path = j->get<std::string>();
    if (path.empty()) {
        v.assign(nullptr);
        return;
    }
    // An empty resolver counts as finding nothing, since calling an empty std::function throws.
    GameObject* o = resolver_ ? resolver_(path) : nullptr;
    if (!o) return fail(name, "no object \"" + path + "\" in this template");
    if (!v.assign(o)) fail(name, "object \"" + path + "\" has no component of the required type");
}

void JsonFieldReader::visit(std::string_view name, AssetSlot& v) {
    const json* j = take(name);
    if (!j || pass_ != Pass::Values) return;
    // Null leaves the slot untouched, where a reference would be cleared.
    if (j->is_null()) return;
    if (!j->is_string()) return fail(name, "expected a content path");
    std::string error;
    if (!v.load(content_, j->get<std::string>(), error)) fail(name, error);
}

// Runs in both passes because a record may hold references of its own. A wrong type is reported in
// the Values pass only, or the same message would appear twice.
void JsonFieldReader::visit(std::string_view name, RecordSlot& v) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_object()) {
        if (pass_ == Pass::Values) fail(name, "expected an object");
        return;
    }
    // The nested reader starts with its own set of used keys, so names in the record and in its
    // parent do not mix.
    JsonFieldReader sub(*j, false, pass_, content_, resolver_, at(name), errors_);
    v.reflect(sub);
    if (pass_ == Pass::Values) sub.reportUnknown();
}

void JsonFieldReader::visit(std::string_view name, ListSlot& v) {
    const json* j = take(name);
    if (!j) return;
    if (!j->is_array()) {
        if (pass_ == Pass::Values) fail(name, "expected a list");
        return;
    }
    if (pass_ == Pass::Values) {
        // The list read is the whole list: an element left over from before (a template's
        // copy whose list an override sets) keeps nothing the new entry leaves out.
        v.resize(0);
        v.resize(j->size());
    }
    // The References pass does not resize, so the slot may differ in length from the JSON list;
    // the smaller count keeps both indexes in range.
    const std::size_t n = std::min(v.size(), j->size());
    for (std::size_t i = 0; i < n; ++i) {
        // As an element, the nested reader hands over the entry itself whatever name the slot
        // visits it with.
        JsonFieldReader sub((*j)[i], true, pass_, content_, resolver_,
                            at(name) + "[" + std::to_string(i) + "]", errors_);
        v.element(sub, i);
    }
}

// Keys that begin with "//" are passed over, which lets a JSON object carry notes. An element has
// no keys of its own to check; a record inside it gets its own reader.
void JsonFieldReader::reportUnknown() {
    if (element_ || !node_.is_object()) return;
    for (auto& [k, _] : node_.items())
        if (!used_.count(k) && k.rfind("//", 0) != 0)
            errors_.push_back(where_ + ": no field named \"" + k + "\"");
}

}  // namespace engine
