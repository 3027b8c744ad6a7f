/*
 * Records each line with whether it was emitted, in a bounded history that drops the oldest first,
 * and hands it to the sink only while the log is on.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

Log::Log()
    : sink_([](LogLevel level, std::string_view text) {
          std::fprintf(stderr, "[%s] %.*s\n", toString(level), static_cast<int>(text.size()), text.data());
      }) {}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    const bool emit = enabled();
    if (history_.size() == kHistory) history_.pop_front();
    history_.push_back({level, std::string(text), emit});
    // The mutex is still held here and is not recursive, so a sink must not call write or contains
    // on this log.
    if (emit && sink_) sink_(level, text);
}

bool Log::contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : history_)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
