/*
 * Looks up one reflected field of a component by name and turns it into a tagged JSON value.
 * FieldReader::read passes a Finder through the component's reflect, where the visit overload for
 * the field's type wraps the value and the first matching name is kept. The resulting FieldValue
 * can then be printed with show or compared with a script token by matches, both of which depend
 * on its kind.
 */
#include "app/field_text.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace app {

using nlohmann::json;

std::string FieldValue::show() const {
    // A Word must hold a JSON string, since get throws on another type.
    if (kind == Word) return value.get<std::string>();
    return jsonText(value);
}

bool FieldValue::matches(const std::string& token, bool quoted) const {
    switch (kind) {
        case Number: {
            if (quoted) return false;
            char* end = nullptr;
            const double want = std::strtod(token.c_str(), &end);
            // The whole token must be a number: "12" passes, while "12abc" and an empty token do
            // not.
            if (end == token.c_str() || *end) return false;
            const double got = value.get<double>();
            // The tolerance is relative above 1 and absolute below: 200 allows 0.02 either way,
            // 0.5 allows 0.0001. A float widened to double, such as 0.1f, would fail an exact
            // test.
            return std::abs(got - want) <= 1e-4 * std::max(1.0, std::abs(want));
        }
        case Flag:
            return !quoted && token == (value.get<bool>() ? "true" : "false");
        case Text:
            return token == value.get<std::string>();
        case Word:
            return token == value.get<std::string>();
        case Other:
            // No tolerance here: a vector must be written as its compact JSON, such as [1.0,2.5].
            return token == jsonText(value);
    }
    return false;
}

namespace {

// Holds a view of the name and a reference to the formatters, so it must not outlive the read call
// that makes it.
class Finder final : public engine::FieldVisitor {
  public:
    Finder(std::string_view want, const std::map<std::type_index, FieldReader::Formatter>& formatters)
        : want_(want), formatters_(formatters) {}
    std::optional<FieldValue> result;

    void visit(std::string_view n, bool& v) override { hit(n, {FieldValue::Flag, v}); }
    void visit(std::string_view n, int& v) override { hit(n, {FieldValue::Number, v}); }
    void visit(std::string_view n, float& v) override {
        hit(n, {FieldValue::Number, static_cast<double>(v)});
    }
    void visit(std::string_view n, std::string& v) override { hit(n, {FieldValue::Text, v}); }
    void visit(std::string_view n, engine::Vec2& v) override {
        hit(n, {FieldValue::Other, json::array({v.x, v.y})});
    }
    void visit(std::string_view n, engine::Vec3& v) override {
        hit(n, {FieldValue::Other, json::array({v.x, v.y, v.z})});
    }
    void visit(std::string_view n, engine::Vec4& v) override {
        hit(n, {FieldValue::Other, json::array({v.x, v.y, v.z, v.w})});
    }
    void visit(std::string_view n, engine::RefSlot& r) override {
        // Tested before anything else, so a formatter runs only for the wanted field.
        if (n != want_ || result) return;
        if (r.isComponent()) {
            engine::Component* c = r.component();
            if (c) {
                // The lookup is by exact type: a formatter added for a base class is not used for
                // a class derived from it.
                auto it = formatters_.find(typeid(*c));
                if (it != formatters_.end()) {
                    result = it->second(*c);
                    return;
                }
            }
        }
        // An empty reference, a plain object and a component without a formatter all end here.
        engine::GameObject* o = r.object();
        result = FieldValue{FieldValue::Word, !o ? "none" : o->activeInHierarchy() ? "active" : "inactive"};
    }
    void visit(std::string_view n, engine::AssetSlot& a) override { hit(n, {FieldValue::Text, a.path()}); }
    void visit(std::string_view n, engine::RecordSlot&) override { hit(n, {FieldValue::Other, "{record}"}); }
    void visit(std::string_view n, engine::ListSlot& l) override {
        hit(n, {FieldValue::Other, "[list of " + std::to_string(l.size()) + "]"});
    }

  private:
    void hit(std::string_view n, FieldValue v) {
        if (n == want_ && !result) result = std::move(v);
    }
    std::string_view want_;
    const std::map<std::type_index, FieldReader::Formatter>& formatters_;
};

}  // namespace

std::optional<FieldValue> FieldReader::read(engine::Component& c, std::string_view name) const {
    Finder f(name, formatters_);
    c.reflect(f);
    return f.result;
}

}  // namespace app
