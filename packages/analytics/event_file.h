#pragma once
// The file both local analytics services deliver to: one JSON object a line, in the order the
// game sent the events. A service that is not up yet holds its events back, and the lines after
// them wait too, so the file never shows a later event before an earlier one.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/service.h"

namespace analytics {

enum class Source { Progression, Events };

class EventFile : public engine::Service {
  public:
    using engine::Service::Service;
    ~EventFile() override;

    // Later lines are appended to `path`; an empty path keeps nothing. At kRotateBytes the file
    // becomes its ".1" (analytics.jsonl -> analytics.1.jsonl, replacing an older one) and a new
    // one starts, so about twice that is kept.
    void setPath(std::string path);
    const std::string& path() const { return path_; }
    static constexpr std::size_t kRotateBytes = 1u << 20;
    // The name the full file moves to.
    static std::string rotatedName(const std::string& path);
    // Why the file is not written (said once on standard error), or empty.
    std::string problem() const;

    // Any thread. `ready`: the service is up and the line may go out.
    void append(Source from, std::string line, bool ready);
    // Any thread: the service `from` is up; its held lines may go out.
    void release(Source from);

    // Writes what may go out. A file that cannot be one (a FIFO, a device, a folder) or a write
    // that fails is reported once and the file given up; the game's own list of the latest
    // events (game::Analytics) still has them.
    void onEndFrame() override { flush(); }
    void flush();

  private:
    struct Entry {
        Source from;
        std::string line;
        bool ready;
    };
    bool writeReady(std::string& error);  // under mutex_

    mutable std::mutex mutex_;
    std::vector<Entry> pending_;
    std::string path_;
    bool writeFailed_ = false;
    std::string problem_;
};

}  // namespace analytics
