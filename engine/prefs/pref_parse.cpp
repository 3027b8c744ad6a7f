/*
 * Turns the text of a settings file into named int and string values, keeping every entry it can.
 * parsePrefs repairs bad UTF-8, then lets the JSON library read the text as a whole; a text that
 * is blank, malformed or not an object comes back as unreadable with a reason. When the library
 * gives up over a number out of its range, parseEntries cuts the object into pieces with
 * splitObject and parses each by itself. Both paths hand their entries to take, which stores a
 * value or notes why it was dropped.
 */
#include "engine/prefs/pref_parse.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/utf8.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr std::size_t kShownKey = 60;  // characters of a key a message shows

// The dump brings its own quotes, so a shortened key gets a closing one back. The replace handler
// keeps a key with broken UTF-8 from throwing here.
std::string shownKey(const std::string& key) {
    std::string k = json(key).dump(-1, ' ', false, json::error_handler_t::replace);
    if (k.size() > kShownKey) k = k.substr(0, kShownKey) + "...\"";
    return k;
}

// The parser's message without its exception id.
std::string parserMessage(const json::exception& e) {
    std::string m = e.what();
    // Library messages start like "[json.exception.parse_error.101] parse error at"; the text
    // after the first "] " is kept, and a message without that prefix stays whole.
    if (auto at = m.find("] "); m.rfind("[json.exception", 0) == 0 && at != std::string::npos)
        m = m.substr(at + 2);
    return m;
}

// The wording for integers holds only because take asks after its range test has failed.
std::string kindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "a list";
        case json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case json::value_t::null:
            return "null";
        case json::value_t::string:
            return "a text";
        case json::value_t::number_float:
            return "the number " + v.dump() + ", not a whole number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "the number " + v.dump() + ", beyond 32 bits";
        default:
            return "an unknown value";
    }
}

void take(ParsedPrefs& out, const std::string& key, const json& v) {
    if (v.is_number_integer()) {
        // Unsigned values are compared as unsigned: 18446744073709551615 read as long long would
        // become -1 and seem to fit. 2147483647 is kept, 2147483648 is dropped.
        const bool fits = v.is_number_unsigned()
                              ? v.get<unsigned long long>() <= std::numeric_limits<int>::max()
                              : v.get<long long>() >= std::numeric_limits<int>::min() &&
                                    v.get<long long>() <= std::numeric_limits<int>::max();
        if (fits) {
            out.values.insert_or_assign(key, static_cast<int>(v.get<long long>()));
            return;
        }
    } else if (v.is_string()) {
        out.values.insert_or_assign(key, v.get<std::string>());
        return;
    }
    // With a repeated key the last entry counts, even a refused one: in the entry-by-entry path,
    // "a": 1 followed by "a": true must not leave the 1 behind.
    out.values.erase(key);
    out.dropped.push_back(shownKey(key) + " holds " + kindOf(v));
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Splits a JSON object into the texts of its keys and values without reading the values, so
// that one value the parser cannot hold (a number such as 1e400) costs only its own entry.
// False when the text is not an object at all.
bool splitObject(std::string_view s, std::vector<std::pair<std::string_view, std::string_view>>& out) {
    // The position shared by the lambdas below; each moves it past what it has skipped.
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && isSpace(s[i])) ++i;
    };
    auto skipString = [&] {  // at the opening quote
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            if (s[j] == '\\') {
                ++j;
            } else if (s[j] == '"') {
                i = j + 1;
                return true;
            }
        }
        return false;
    };
    auto skipValue = [&] {
        if (i >= s.size()) return false;
        if (s[i] == '"') return skipString();
        if (s[i] == '{' || s[i] == '[') {
            std::size_t depth = 0;
            while (i < s.size()) {
                const char c = s[i];
                if (c == '"') {
                    if (!skipString()) return false;
                    // skipString has already moved past the closing quote, and brackets inside the
                    // string are not counted.
                    continue;
                }
                if (c == '{' || c == '[') ++depth;
                // The value starts with an opening bracket, so depth is at least 1 here and cannot
                // wrap below zero. Kinds of bracket are not matched: [} passes, and json::parse
                // refuses it later in parseEntries.
                if ((c == '}' || c == ']') && --depth == 0) {
                    ++i;
                    return true;
                }
                ++i;
            }
            return false;
        }
        const std::size_t start = i;
        while (i < s.size() && s[i] != ',' && s[i] != '}' && !isSpace(s[i])) ++i;
        // An empty value, as in {"a":,}, fails; a wrong word such as tru passes and is left to
        // json::parse.
        return i > start;
    };
    skipSpace();
    if (i >= s.size() || s[i] != '{') return false;
    ++i;
    skipSpace();
    if (i < s.size() && s[i] == '}') {
        ++i;
    } else {
        for (;;) {
            skipSpace();
            if (i >= s.size() || s[i] != '"') return false;
            const std::size_t k = i;
            if (!skipString()) return false;
            const std::string_view key = s.substr(k, i - k);
            skipSpace();
            if (i >= s.size() || s[i] != ':') return false;
            ++i;
            skipSpace();
            const std::size_t v = i;
            if (!skipValue()) return false;
            // The pairs are views into s, so its text must outlive them.
            out.emplace_back(key, s.substr(v, i - v));
            skipSpace();
            if (i < s.size() && s[i] == ',') {
                // The next round demands a key, so a trailing comma fails.
                ++i;
                continue;
            }
            if (i < s.size() && s[i] == '}') {
                ++i;
                break;
            }
            return false;
        }
    }
    skipSpace();
    return i == s.size();
}

// Entry by entry, for a file the parser gave up on over a value it cannot hold.
bool parseEntries(std::string_view text, ParsedPrefs& out) {
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    if (!splitObject(text, entries)) return false;
    for (const auto& [k, v] : entries) {
        std::string key;
        try {
            key = json::parse(k).get<std::string>();
        } catch (const json::exception&) {
            return false;
        }
        try {
            take(out, key, json::parse(v));
        } catch (const json::out_of_range&) {
            // Only this entry is lost, also when the number sits deep inside a list or object.
            // This handler must come before the general one, which would otherwise catch the error
            // and give up the whole file.
            out.values.erase(key);
            out.dropped.push_back(shownKey(key) + " holds a number too large to read");
        } catch (const json::exception&) {
            return false;
        }
    }
    return true;
}

}  // namespace

ParsedPrefs parsePrefs(std::string_view bytes) {
    ParsedPrefs out;
    std::string text;
    if (isValidUtf8(bytes)) {
        text = std::string(bytes);
    } else {
        // The JSON parser rejects ill-formed UTF-8, so one bad byte would otherwise cost all
        // entries.
        text = validUtf8(bytes);
        out.textRepaired = true;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        out.readable = false;
        out.problem = "it is empty";
        return out;
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const json::out_of_range&) {
        // The parser stopped at the number, so syntax errors after it are still unseen and can
        // surface here.
        if (!parseEntries(text, out)) {
            // Entries taken before the failure are discarded, so an unreadable result carries no
            // partial values.
            out = {};
            out.readable = false;
            out.problem = "it is not JSON";
        }
        return out;
    } catch (const json::exception& e) {
        out.readable = false;
        out.problem = "it is not JSON: " + parserMessage(e);
        return out;
    }
    if (!j.is_object()) {
        out.readable = false;
        out.problem = std::string("it holds ") +
                      (j.is_array()    ? "a list"
                       : j.is_string() ? "a text"
                       : j.is_number() ? "a number"
                       : j.is_null()   ? "null"
                                       : "true or false") +
                      ", not a JSON object";
        return out;
    }
    for (auto& [k, v] : j.items()) take(out, k, v);
    return out;
}

}  // namespace engine
