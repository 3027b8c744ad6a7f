#include "packages/analytics/event_file.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/output_file.h"

namespace analytics {

EventFile::~EventFile() {
    // The engine is going: the last lines go out, and a failure is said as at any frame.
    std::string error;
    std::lock_guard lock(mutex_);
    if (!writeFailed_ && !writeReady(error))
        std::fprintf(stderr, "citypatrol: the analytics file: %s; the last events are not kept\n",
                     error.c_str());
}

void EventFile::setPath(std::string path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    writeFailed_ = false;
    problem_.clear();
}

std::string EventFile::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

std::string EventFile::rotatedName(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string ext = p.extension().string();
    std::filesystem::path out = p;
    out.replace_filename(p.stem().string() + ".1" + ext);
    return out.string();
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

bool EventFile::writeReady(std::string& error) {
    std::size_t n = 0;
    while (n < pending_.size() && pending_[n].ready) ++n;
    if (n == 0) return true;
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += pending_[i].line + '\n';
    // Whatever happens below, these lines are done with: a file that failed is not tried
    // again, so they are dropped rather than hoarded.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    if (path_.empty() || writeFailed_) return true;
    // Opened for each batch, never blocking: the name may have been replaced meanwhile.
    engine::OutputFile out;
    if (!out.open(path_, engine::OutputFile::Mode::Append, error)) return false;
    if (out.size() > 0 && out.size() + text.size() > kRotateBytes) {
        out.close();
        std::error_code ec;
        std::filesystem::rename(path_, rotatedName(path_), ec);
        if (ec) {
            error = "cannot move " + path_ + " to " + rotatedName(path_) + " (" + ec.message() + ")";
            return false;
        }
        if (!out.open(path_, engine::OutputFile::Mode::Append, error)) return false;
    }
    return out.write(text, error) && out.close(error);
}

void EventFile::flush() {
    std::string error;
    {
        std::lock_guard lock(mutex_);
        if (writeReady(error) || writeFailed_) return;
        writeFailed_ = true;
        problem_ = error;
    }
    // Said once: the file is given up from here on.
    std::fprintf(stderr, "citypatrol: the analytics file: %s; events are no longer written to it\n",
                 error.c_str());
    engine().log().error("analytics: " + error);
}

}  // namespace analytics
