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

    // Later lines are appended to `path`; an empty path keeps nothing.
    void setPath(std::string path);
    const std::string& path() const { return path_; }

    // Any thread. `ready`: the service is up and the line may go out.
    void append(Source from, std::string line, bool ready);
    // Any thread: the service `from` is up; its held lines may go out.
    void release(Source from);

    // Writes what may go out; a file that cannot be written is reported once and given up.
    void onEndFrame() override { flush(); }
    void flush();

  private:
    struct Entry {
        Source from;
        std::string line;
        bool ready;
    };
    bool writeReady();  // under mutex_

    std::mutex mutex_;
    std::vector<Entry> pending_;
    std::string path_;
    bool writeFailed_ = false;
};

}  // namespace analytics
