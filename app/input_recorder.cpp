#include "app/input_recorder.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <variant>

#include "app/scenario.h"
#include "engine/core/engine.h"
#include "engine/input/gamepad.h"
#include "engine/prefs/pref_store.h"

namespace app {

using engine::Input;

namespace {

// Nine significant digits bring every float back exactly.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

const char* actionWord(engine::PointerAction a) {
    switch (a) {
        case engine::PointerAction::Down:
            return "down";
        case engine::PointerAction::Move:
            return "move";
        case engine::PointerAction::Up:
            return "up";
    }
    return "move";
}

// One word for a POSIX shell (and for the "#!" line of a test script): as it is when plain,
// else quoted. Empty when it holds a line break, which one line cannot carry.
std::string shellWord(std::string_view s) {
    if (s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos) return {};
    const bool plain = !s.empty() && s.find_first_not_of(
                                         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789_-+=.,:/@%") == std::string_view::npos;
    std::string out;
    if (plain) return out.append(s);
    const bool single = s.find('\'') == std::string_view::npos;
    out.push_back(single ? '\'' : '"');
    for (char c : s) {
        if (!single && (c == '"' || c == '\\' || c == '$' || c == '`')) out.push_back('\\');
        out.push_back(c);
    }
    out.push_back(single ? '\'' : '"');
    return out;
}

}  // namespace

InputRecorder::~InputRecorder() {
    finish();
}

bool InputRecorder::open(const std::string& path, std::string& error) {
    if (!file_.open(path, engine::OutputFile::Mode::Truncate, error)) return false;
    path_ = path;
    return true;
}

void InputRecorder::put(const std::string& text) {
    // After the first failure the rest is not tried: it is reported once, at the end.
    if (!writeError_.empty()) return;
    std::string error;
    if (!file_.write(text, error)) writeError_ = error;
}

void InputRecorder::attach(engine::Engine& engine, int fps, const std::string& extraArgs) {
    engine_ = &engine;
    // What the session starts from, as the replay's command line sets it.
    args_ = "--fps " + std::to_string(fps) + " --now " + shellWord(engine.clock().nowIso());
    std::string lost;
    for (const auto& [key, value] : engine.prefs().entries()) {
        if (const int* i = std::get_if<int>(&value)) {
            const std::string word = shellWord(key + "=" + std::to_string(*i));
            if (word.empty())
                lost += " " + key;
            else
                args_ += " --pref " + word;
        } else {
            const std::string word = shellWord(key + "=" + std::get<std::string>(value));
            if (word.empty())
                lost += " " + key;
            else
                args_ += " --pref-str " + word;
        }
    }
    if (!extraArgs.empty()) args_ += " " + extraArgs;
    lostKeys_ = lost;
    engine.service<Input>().setListener([this](const std::vector<Input::Queued>& batch) { onFrame(batch); });
}

std::string InputRecorder::commandFor(const Input::Queued& q) {
    switch (q.kind) {
        case Input::Queued::Key:
            return "key " + q.name + (q.down ? " down" : " up");
        case Input::Queued::Pointer:
            return "pointer " + number(q.pos.x) + " " + number(q.pos.y) + " " + actionWord(q.action);
        case Input::Queued::Finger:
            return "touch " + std::to_string(q.index) + " " + number(q.pos.x) + " " + number(q.pos.y) + " " +
                   actionWord(q.action);
        case Input::Queued::Axis: {
            static const char* const kAxes[] = {"LX", "LY", "RX", "RY", "LT", "RT"};
            if (q.index < 0 || q.index >= static_cast<int>(std::size(kAxes))) return {};
            return std::string("pad ") + kAxes[q.index] + " " + number(q.value);
        }
        case Input::Queued::Button: {
            const std::string name = engine::padButtonName(q.index);
            if (name.empty()) return {};
            return "pad " + name + (q.down ? " down" : " up");
        }
        case Input::Queued::Pad:
            return q.down ? "pad connect" : "pad disconnect";
        case Input::Queued::Wheel:
            return "wheel " + number(q.value);
        case Input::Queued::Screen:
            return "screen " + std::to_string(q.w) + " " + std::to_string(q.h);
    }
    return {};
}

void InputRecorder::writeHeader(const std::vector<Input::Queued>& firstBatch) {
    // The size the first frame lays out for: the window's, or the one --size queued.
    int w = engine_->service<Input>().screenWidth(), h = engine_->service<Input>().screenHeight();
    for (const auto& q : firstBatch)
        if (q.kind == Input::Queued::Screen) w = q.w, h = q.h;
    put("#! --size " + std::to_string(w) + "x" + std::to_string(h) + " " + args_ + "\n" +
        "# Input recorded by citypatrol --record; replay it with the arguments of the line above:\n" +
        "#   citypatrol --script FILE $(sed -n '1s/^#!//p' FILE)\n");
    if (!lostKeys_.empty()) put("# Stored texts with a line break are not on that line:" + lostKeys_ + "\n");
    headerDone_ = true;
}

void InputRecorder::writeFramesTo(long frame) {
    // A long pause takes several lines: one command runs a bounded number of frames.
    while (frame > written_) {
        const long n = std::min(frame - written_, ScenarioRunner::kMaxFrames);
        put("frames " + std::to_string(n) + "\n");
        written_ += n;
    }
}

void InputRecorder::onFrame(const std::vector<Input::Queued>& batch) {
    const long frame = frame_++;
    if (!headerDone_) writeHeader(batch);
    bool wrote = false;
    for (const auto& q : batch) {
        // The first frame's size is on the command line.
        if (q.kind == Input::Queued::Screen && frame == 0) continue;
        std::string line = commandFor(q);
        if (line.empty())
            line = "# an input no command replays (" + std::to_string(static_cast<int>(q.kind)) + ", " +
                   std::to_string(q.index) + ")";
        // Commands queue for the next frame: run the frames before this one first.
        if (!wrote) writeFramesTo(frame);
        if (!wrote && frame < written_)
            put("# taken in the first frame, which a replay runs before its script\n");
        // Written as it comes, so a session that ends in a crash keeps what came before it.
        put(line + "\n");
        wrote = true;
    }
}

bool InputRecorder::finish() {
    if (finished_ || !file_.isOpen()) return ok_;
    finished_ = true;
    if (engine_) engine_->service<Input>().setListener(nullptr);
    if (!headerDone_ && engine_) writeHeader({});
    writeFramesTo(frame_);
    std::string error;
    if (!file_.close(error) && writeError_.empty()) writeError_ = error;
    if (!writeError_.empty()) {
        std::fprintf(stderr, "citypatrol: the recording %s is incomplete: %s\n", path_.c_str(),
                     writeError_.c_str());
        ok_ = false;
    }
    return ok_;
}

}  // namespace app
