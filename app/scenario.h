#pragma once
#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/field_text.h"

namespace engine {
class Engine;
}

namespace app {

struct Token {
    std::string text;
    bool quoted = false;
};

// Runs scenario scripts: one command a line, run between frames on the virtual clock.
// Every expect counts as one check; a failed press/teleport, an unknown command or a malformed
// line counts as a failed check and ends the script. The closing line is "N passed, M failed".
class ScenarioRunner {
  public:
    struct Result {
        bool ok = true;
        std::string message;  // what was expected and found, on failure; output otherwise
        bool fatal = false;   // a failure that ends the script
        static Result pass(std::string out = {}) { return {true, std::move(out), false}; }
        static Result fail(std::string why) { return {false, std::move(why), false}; }
        static Result fatalError(std::string why) { return {false, std::move(why), true}; }
    };
    using Command = std::function<Result(const std::vector<Token>& args)>;
    using StateField = std::function<nlohmann::ordered_json()>;
    using FrameRunner = std::function<void()>;
    // One wait or frames command runs at most this many frames: an hour at 60 fps.
    static constexpr long kMaxFrames = 216000;
    // A script is a few thousand lines at most; past this it is refused (a device such as
    // /dev/zero never ends and has no line breaks).
    static constexpr std::size_t kMaxScriptBytes = 8u << 20;

    ScenarioRunner(engine::Engine& engine, int fps, std::ostream& out);

    // `name` is the first word, or "expect WHAT" for expectations. isCheck: counts as a check.
    void addCommand(const std::string& name, Command c, bool isCheck);
    // A field of `state`, in the order first added; adding again replaces it in place.
    void setStateField(const std::string& name, StateField f);
    // Runs one frame (the default steps the engine by 1/fps).
    void setFrameRunner(FrameRunner f) { frame_ = std::move(f); }
    // Called after every frame a command runs (a check that watches each frame).
    void addFrameWatch(FrameRunner f) { watches_.push_back(std::move(f)); }
    FieldReader& fields() { return fields_; }

    // Runs a whole script; returns the exit status (0 when nothing failed).
    int run(std::istream& script);
    void runFrames(long n);
    nlohmann::ordered_json state() const;
    int passed() const { return passed_; }
    int failed() const { return failed_; }
    int fps() const { return fps_; }

    // Splits a line into words and "quoted texts" (with \n, \" and \\ escapes); '#' outside
    // quotes starts a comment. False with `error` on an unclosed quote.
    static bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error);

  private:
    struct Entry {
        Command command;
        bool isCheck;
    };
    void addBuiltins();

    engine::Engine& engine_;
    int fps_;
    std::ostream& out_;
    FrameRunner frame_;
    std::vector<FrameRunner> watches_;
    FieldReader fields_;
    std::map<std::string, Entry> commands_;
    std::vector<std::pair<std::string, StateField>> state_;
    int passed_ = 0;
    int failed_ = 0;
    bool quit_ = false;
};

// The first live object (active or not) carrying a component registered as `cls`.
engine::Component* findByClass(engine::Engine& engine, const std::string& cls, bool activeOnly);

}  // namespace app
