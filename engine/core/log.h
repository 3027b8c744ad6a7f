#pragma once
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log. Switched off, it emits nothing; `forceOn` (the --log option) keeps it on
// whatever the game switches later. The last lines are kept, emitted or not, so tests can
// see what the game wrote into a switched-off log.
class Log {
  public:
    struct Line {
        LogLevel level;
        std::string text;
        bool emitted;
    };
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Log();

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_ || forceOn_; }
    void setForceOn(bool on) { forceOn_ = on; }
    void setSink(Sink sink) { sink_ = std::move(sink); }

    const std::deque<Line>& history() const { return history_; }
    // True when a line of `level` containing `text` was written (emitted or not).
    bool contains(std::string_view text, LogLevel level) const;
    void clearHistory() {
        std::lock_guard lock(mutex_);
        history_.clear();
    }

  private:
    static constexpr std::size_t kHistory = 256;
    std::atomic<bool> enabled_ = true;
    std::atomic<bool> forceOn_ = false;
    Sink sink_;
    std::deque<Line> history_;
    // A service may write from its own thread (an analytics check completing off the frame loop).
    mutable std::mutex mutex_;
};

const char* toString(LogLevel level);

}  // namespace engine
