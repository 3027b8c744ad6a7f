#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace app {

// One line of JSON; bytes of a text that are not UTF-8 show as U+FFFD instead of stopping
// the writer.
template <class Json>
std::string jsonText(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A declared field as the scenario runner reads it: numbers and flags by value, strings as
// text, scene objects as "active", "inactive" or "none", and components through a formatter
// of their type (a text label by its text, an image by its sprite's name).
struct FieldValue {
    enum Kind { Number, Flag, Text, Word, Other } kind = Other;
    nlohmann::json value;
    // As `print` shows it: texts quoted, words bare.
    std::string show() const;
    // Compare with a script token; `quoted` says whether the token was written in quotes.
    bool matches(const std::string& token, bool quoted) const;
};

class FieldReader {
  public:
    using Formatter = std::function<FieldValue(engine::Component&)>;
    void addFormatter(std::type_index type, Formatter f) { formatters_[type] = std::move(f); }
    // Field `name` of `c`, or nullopt when c declares no such field.
    std::optional<FieldValue> read(engine::Component& c, std::string_view name) const;

  private:
    std::map<std::type_index, Formatter> formatters_;
};

}  // namespace app
