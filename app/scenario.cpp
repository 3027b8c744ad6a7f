/*
 * Runs a script line by line: each line is split into tokens, its command is looked up by the
 * first word (two for expect) and called, and the result is counted and printed. The constructor
 * fills the same command and state tables that addCommand and setStateField write, so other parts
 * can replace a built-in by registering its name again. Commands that let time pass go through
 * runFrames, which runs a frame and then the watches. Component fields are reached by class name
 * through findByClass and then read by field name.
 */
#include "app/scenario.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"

namespace app {

using nlohmann::ordered_json;

namespace {

// The end pointer must have moved and must stand on the terminator, so "" and "2x" are refused.
// strtod also takes signs and exponents ("1e3" is 1000) as well as "inf" and "nan"; the finite
// test turns the last two away, along with overflow such as "1e999".
bool parseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == 0 && std::isfinite(out);
}

// A plain decimal amount, 0 or more: digits with an optional fraction ("2", "0.25").
bool parseAmount(const std::string& s, double& out) {
    // Without a dot, substr(0, npos) is the whole text. "2." fails for its empty fraction, ".5"
    // for its empty whole part, and "-1" or "1e3" for characters that are not digits.
    const auto dot = s.find('.');
    const std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    auto digits = [](const std::string& d) { return d.find_first_not_of("0123456789") == std::string::npos; };
    if (whole.empty() || !digits(whole) || !digits(frac) || (dot != std::string::npos && frac.empty()))
        return false;
    // Digits alone can still overflow a double, so the finite test in parseDouble is needed here
    // too.
    return parseDouble(s, out);
}

// One clock command moves the wall clock at most ten years.
constexpr double kMaxClockHours = 87600;

// from_chars takes no leading space or plus sign, and a number too large for long is an error.
// "5x" writes 5 to `out` and still returns false, so `out` may be used only after true.
bool parseLong(const std::string& s, long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// The result is fatal, so a script stops at such a command even where it is registered as a check.
ScenarioRunner::Result notYet(const std::string& what) {
    return ScenarioRunner::Result::fatalError(what + ": not available yet");
}

}  // namespace

// The name must equal the registered one exactly. Where several objects carry the class, the
// engine's object order decides. The pointer stays owned by its object, and null means none was
// found.
engine::Component* findByClass(engine::Engine& engine, const std::string& cls, bool activeOnly) {
    for (engine::GameObject* o : engine.allObjects()) {
        if (activeOnly && !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (!c->destroyPending() && engine.types().nameOf(*c) == cls) return c.get();
    }
    return nullptr;
}

ScenarioRunner::ScenarioRunner(engine::Engine& engine, int fps, std::ostream& out)
    : engine_(engine), fps_(fps), out_(out) {
    // `fps_` must not be zero; at 60 each frame steps 1/60 s. The function captures `this`, as do
    // many built-ins, so a copied runner would still act on the original.
    frame_ = [this] { engine_.step(1.0 / fps_); };
    addBuiltins();
}

// Registering a name again overwrites both the function and the check flag, which is how
// "screenshot" gets its working command in place of the built-in one.
void ScenarioRunner::addCommand(const std::string& name, Command c, bool isCheck) {
    commands_[name] = {std::move(c), isCheck};
}

void ScenarioRunner::setStateField(const std::string& name, StateField f) {
    for (auto& [n, existing] : state_)
        if (n == name) {
            existing = std::move(f);
            return;
        }
    state_.emplace_back(name, std::move(f));
}

// The field functions are called here, so the values are those of this moment.
ordered_json ScenarioRunner::state() const {
    ordered_json j = ordered_json::object();
    for (const auto& [n, f] : state_) j[n] = f();
    return j;
}

// Quitting is tested before each frame: the frame that asks for it is the last, and its watches
// still run. A watch must not add another one, since growing the vector would invalidate the loop
// over it.
void ScenarioRunner::runFrames(long n) {
    for (long i = 0; i < n && !engine_.app().quitRequested(); ++i) {
        frame_();
        for (const FrameRunner& w : watches_) w();
    }
}

bool ScenarioRunner::tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Carriage returns count as blanks, so scripts with Windows line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Only a '#' where a token would begin starts a comment; in a#b it belongs to the word.
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // Besides n and t, an escaped character stands for itself, which covers the quote
                // and the backslash. A backslash at the very end of the line is kept as text, and
                // the quote is then unclosed.
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    d = e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
                t.text += d;
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
        }
        // An empty pair of quotes still gives a token with empty text, so a command can be passed
        // an empty value.
        out.push_back(std::move(t));
    }
    return true;
}

namespace {

enum class LineRead { Line, End, TooBig, Error };

// One line of the script, counting what was read against the bound.
LineRead readLine(std::istream& in, std::string& line, std::size_t& total) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (;;) {
        int c;
        try {
            // Reading the buffer directly lets its exceptions reach the catch below; the stream's
            // own read functions would normally turn them into a state flag.
            c = buf->sbumpc();
        } catch (const std::exception&) {
            return LineRead::Error;
        }
        if (c == std::char_traits<char>::eof()) {
            // Standard input reports a read error as its end: tell them apart. (A file's
            // buffer throws instead.)
            if (&in == &std::cin && std::ferror(stdin)) return LineRead::Error;
            // A last line without a line break is still a line; End is returned only when nothing
            // was read.
            return any ? LineRead::Line : LineRead::End;
        }
        // `total` belongs to the caller and grows across lines, line breaks included. Testing it
        // at each byte also bounds the memory that a single endless line can take.
        if (++total > ScenarioRunner::kMaxScriptBytes) return LineRead::TooBig;
        any = true;
        if (c == '\n') return LineRead::Line;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

// The counts and `quit_` are not reset here, so a second run on the same runner adds to the first
// one's totals, and after a quit command it reads nothing.
int ScenarioRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    std::size_t total = 0;
    while (!quit_ && !engine_.app().quitRequested()) {
        const LineRead got = readLine(script, line, total);
        if (got == LineRead::End) break;
        if (got != LineRead::Line) {
            // `number` is raised only after a successful read, so the line that failed is the next
            // one.
            out_ << "FAIL line " << number + 1 << ": "
                 << (got == LineRead::TooBig
                         ? "the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB"
                         : std::string("the script cannot be read"))
                 << "\n";
            ++failed_;
            break;
        }
        ++number;
        std::vector<Token> words;
        std::string error;
        if (!tokenize(line, words, error)) {
            out_ << "FAIL line " << number << ": " << error << "\n";
            ++failed_;
            break;
        }
        // Blank and comment lines do nothing but have been counted, so reported numbers match the
        // script.
        if (words.empty()) continue;
        std::string name = words[0].text;
        std::size_t skip = 1;
        if (name == "expect") {
            if (words.size() < 2) {
                out_ << "FAIL line " << number << ": expect what?\n";
                ++failed_;
                break;
            }
            // "expect pref Mode 2" looks up "expect pref" and passes on the arguments Mode and 2.
            name += " " + words[1].text;
            skip = 2;
        }
        auto it = commands_.find(name);
        if (it == commands_.end()) {
            out_ << "FAIL line " << number << ": unknown command \"" << name << "\"\n";
            ++failed_;
            break;
        }
        const std::vector<Token> args(words.begin() + static_cast<long>(skip), words.end());
        Result r = it->second.command(args);
        if (r.ok) {
            // A plain command that succeeds is not counted, while a failure of either kind is.
            if (it->second.isCheck) ++passed_;
            if (!r.message.empty()) out_ << r.message << "\n";
            continue;
        }
        out_ << "FAIL line " << number << ": " << r.message << "\n";
        ++failed_;
        // Only a check that fails without being fatal lets the script go on; a plain command's
        // failure ends it either way.
        if (r.fatal || !it->second.isCheck) break;
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    return failed_ == 0 ? 0 : 1;
}

void ScenarioRunner::addBuiltins() {
    auto usage = [](const std::string& u) { return Result::fatalError("usage: " + u); };

    const std::string framesLimit = " (at most " + std::to_string(kMaxFrames) + " frames a command)";
    addCommand(
        "wait",
        [this, usage, framesLimit](const std::vector<Token>& a) {
            double s;
            // The parse must come before the product, as it sets `s`. At 60 fps the longest wait
            // is 3600 s, which gives 216000 frames.
            if (a.size() != 1 || !parseAmount(a[0].text, s) || s * fps_ > static_cast<double>(kMaxFrames))
                return usage("wait SECONDS" + framesLimit);
            // Rounds to the nearest frame: at 60 fps 0.25 s is 15 frames, and 0.005 s is 0.3 and
            // so none.
            runFrames(std::lround(s * fps_));
            return Result::pass();
        },
        false);
    addCommand(
        "frames",
        [this, usage, framesLimit](const std::vector<Token>& a) {
            long n;
            if (a.size() != 1 || !parseLong(a[0].text, n) || n < 0 || n > kMaxFrames)
                return usage("frames N" + framesLimit);
            runFrames(n);
            return Result::pass();
        },
        false);
    addCommand(
        "clock",
        [this, usage](const std::vector<Token>& a) {
            double h;
            // The plus sign is required and cut off before parsing, so the clock can only move
            // forward; "+1.5" gives 1.5 hours.
            if (a.size() != 1 || a[0].text.empty() || a[0].text[0] != '+' ||
                !parseAmount(a[0].text.substr(1), h) || h > kMaxClockHours)
                return usage("clock +HOURS (0 to " + std::to_string(static_cast<long>(kMaxClockHours)) + ")");
            // Asked before the clock is moved, so a refused step leaves it unchanged.
            if (!engine_.clock().canAdvanceSeconds(h * 3600.0))
                return Result::fatalError("clock +" + a[0].text.substr(1) +
                                          ": the wall clock would pass the year 9999");
            engine_.clock().advanceHours(h);
            return Result::pass();
        },
        false);
    addCommand(
        "quit",
        [this](const std::vector<Token>&) {
            // Only sets the flag. The loop in run sees it before the next line and still prints
            // the closing count.
            quit_ = true;
            return Result::pass();
        },
        false);
    addCommand(
        "state", [this](const std::vector<Token>&) { return Result::pass(jsonText(state())); }, false);

    addCommand(
        "expect pref",
        [this, usage](const std::vector<Token>& a) {
            if (a.size() != 2) return usage("expect pref KEY VALUE|missing");
            auto& prefs = engine_.prefs();
            const std::string& key = a[0].text;
            // Quoting decides the meaning: missing tests that the key is absent, while "missing"
            // in quotes is compared as text.
            if (a[1].text == "missing" && !a[1].quoted) {
                if (!prefs.hasKey(key)) return Result::pass();
                return Result::fail("pref " + key + " missing, found it set");
            }
            long want;
            if (!a[1].quoted && parseLong(a[1].text, want)) {
                // An unquoted whole number is compared as an int, with 0 standing in for an absent
                // key, so an expected 0 also passes for a key that was not set. Use missing to
                // tell the two apart.
                const int got = prefs.getInt(key, 0);
                if (got == want) return Result::pass();
                return Result::fail("pref " + key + " = " + a[1].text + ", found " + std::to_string(got));
            }
            const std::string got = prefs.getString(key, "");
            if (got == a[1].text) return Result::pass();
            return Result::fail("pref " + key + " = \"" + a[1].text + "\", found \"" + got + "\"");
        },
        true);
    addCommand(
        "expect timescale",
        [this, usage](const std::vector<Token>& a) {
            double v;
            if (a.size() != 1 || !parseDouble(a[0].text, v)) return usage("expect timescale V");
            const double got = engine_.timeScale();
            // The small tolerance lets a decimal such as 0.1 match a scale that was stored with
            // slight rounding.
            if (std::abs(got - v) < 1e-6) return Result::pass();
            std::ostringstream s;
            s << "timescale " << v << ", found " << got;
            return Result::fail(s.str());
        },
        true);
    addCommand(
        "expect object",
        [this, usage](const std::vector<Token>& a) {
            // -1 marks that no count was given, in which case one object is enough. A given N must
            // match exactly, and 0 asserts that there is none.
            long want = -1;
            if (a.empty() || a.size() > 2 || (a.size() == 2 && (!parseLong(a[1].text, want) || want < 0)))
                return usage("expect object CLASS [N]");
            long count = 0;
            for (engine::GameObject* o : engine_.allObjects()) {
                if (!o->activeInHierarchy()) continue;
                for (const auto& c : o->components())
                    if (!c->destroyPending() && engine_.types().nameOf(*c) == a[0].text) {
                        ++count;
                        // Counts objects, not components: two of the same class on one object add
                        // one.
                        break;
                    }
            }
            const bool ok = want < 0 ? count > 0 : count == want;
            if (ok) return Result::pass();
            return Result::fail("object " + a[0].text +
                                (want < 0 ? " at least once" : " " + std::to_string(want)) +
                                " time(s), found " + std::to_string(count));
        },
        true);

    auto readField = [this](const std::string& entry, std::string& error) -> std::optional<FieldValue> {
        // Splits at the first dot, so "A.b.c" means class A and field "b.c". Both sides must be
        // non-empty.
        const auto dot = entry.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == entry.size()) {
            error = "expected CLASS.FIELD, got \"" + entry + "\"";
            return std::nullopt;
        }
        const std::string cls = entry.substr(0, dot), name = entry.substr(dot + 1);
        // Inactive objects are included here, unlike in "expect object", and only the first match
        // is read.
        engine::Component* c = findByClass(engine_, cls, false);
        if (!c) {
            error = "no live object carries " + cls;
            return std::nullopt;
        }
        auto v = fields_.read(*c, name);
        if (!v) error = cls + " has no field " + name;
        return v;
    };
    addCommand(
        "expect field",
        [readField, usage](const std::vector<Token>& a) {
            if (a.size() != 2) return usage("expect field CLASS.FIELD VALUE");
            std::string error;
            auto v = readField(a[0].text, error);
            // Not fatal, so a missing object or field fails this one check and the script goes on;
            // print ends the script for the same error.
            if (!v) return Result::fail(error);
            if (v->matches(a[1].text, a[1].quoted)) return Result::pass();
            return Result::fail(a[0].text + " = " +
                                (a[1].quoted ? jsonText(ordered_json(a[1].text)) : a[1].text) + ", found " +
                                v->show());
        },
        true);
    addCommand(
        "print",
        [readField, usage](const std::vector<Token>& a) {
            if (a.size() != 1) return usage("print CLASS.FIELD");
            std::string error;
            auto v = readField(a[0].text, error);
            if (!v) return Result::fatalError(error);
            return Result::pass(a[0].text + " = " + v->show());
        },
        false);

    // Filled in by the parts that provide them.
    for (const char* c : {"press", "key", "pointer", "touch", "teleport", "screenshot"})
        addCommand(
            c, [c](const std::vector<Token>&) { return notYet(c); }, false);
    // Registered as checks so that the names are known from the start. A later addCommand under
    // the same name takes over.
    for (const char* c : {"expect screen", "expect play", "expect control"})
        addCommand(
            c, [c](const std::vector<Token>&) { return notYet(c); }, true);

    // The constant values hold a place in the output order; a provider that sets the same name
    // later keeps that position.
    setStateField("screen", [] { return ordered_json("none"); });
    setStateField("play", [] { return ordered_json("none"); });
    setStateField("timescale", [this] { return ordered_json(engine_.timeScale()); });
    setStateField("mode", [this] { return ordered_json(engine_.prefs().getInt("Mode", 0)); });
    setStateField("index", [] { return ordered_json(0); });
    setStateField("vehicle", [] { return ordered_json(nullptr); });
    setStateField("prefs", [this] {
        // Straight into the object's list: the keys are already unique and sorted, and an
        // ordered object's own insert looks each key up, which grows with the square.
        ordered_json::object_t entries;
        // The ordered object type derives from std::vector, so this reference is to the same
        // storage, and the vector's own emplace_back adds without a search.
        auto& list = static_cast<std::vector<ordered_json::object_t::value_type>&>(entries);
        list.reserve(engine_.prefs().entries().size());
        for (const auto& [k, v] : engine_.prefs().entries()) {
            // A preference is either an int or a string; std::get would throw for anything else,
            // so a new kind of value needs a branch here.
            if (auto* i = std::get_if<int>(&v))
                list.emplace_back(k, *i);
            else
                list.emplace_back(k, std::get<std::string>(v));
        }
        return ordered_json(std::move(entries));
    });
    setStateField("music", [] { return ordered_json{{"playing", false}, {"volume", 0}}; });
    setStateField("lastSound", [] { return ordered_json(""); });
    setStateField("opened", [this] { return ordered_json(engine_.app().lastOpened()); });
    setStateField("objects", [this] { return ordered_json(engine_.objectCount()); });
}

}  // namespace app
