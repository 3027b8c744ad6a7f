/*
 * Collects lines from both sources in one queue and appends them to the file at the end of a
 * frame. One mutex guards the queue, the path and the failure flag; append and release only change
 * the queue, and flush does the writing. The destructor makes a last attempt without logging, and
 * lines still held back then are lost.
 */
#include "packages/analytics/event_file.h"

#include <fstream>

#include "engine/core/engine.h"

namespace analytics {

EventFile::~EventFile() {
    // The engine is going: nowhere left to report a failure.
    std::lock_guard lock(mutex_);
    if (!writeFailed_) writeReady();
}

void EventFile::setPath(std::string path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    writeFailed_ = false;
}

void EventFile::append(Source from, std::string line, bool ready) {
    std::lock_guard lock(mutex_);
    pending_.push_back({from, std::move(line), ready});
}

void EventFile::release(Source from) {
    std::lock_guard lock(mutex_);
    for (Entry& en : pending_)
        if (en.from == from) en.ready = true;
}

// Takes only the ready lines at the front: with ready, ready, held, ready it writes two and the
// fourth waits. False means the write failed and nothing was removed from the queue.
bool EventFile::writeReady() {
    std::size_t n = 0;
    while (n < pending_.size() && pending_[n].ready) ++n;
    if (n == 0) return true;
    // Nowhere to write (no file, or one that failed): the lines are dropped, not hoarded.
    if (path_.empty() || writeFailed_) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        return true;
    }
    std::ofstream out(path_, std::ios::app);
    std::size_t done = 0;
    for (; out && done < n; ++done) out << pending_[done].line << '\n';
    out.flush();
    if (!out) return false;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
    return true;
}

void EventFile::flush() {
    std::string failedPath;
    {
        std::lock_guard lock(mutex_);
        if (writeReady() || writeFailed_) return;
        writeFailed_ = true;
        failedPath = path_;
    }
    // Logged after the mutex is released, from a copy of the path.
    engine().log().error("analytics: cannot write to " + failedPath + "; events are not kept");
}

}  // namespace analytics
