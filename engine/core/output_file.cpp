/*
 * Writes a regular file through a POSIX descriptor and turns each failure into a message. open
 * runs its checks on a local descriptor and stores it only when all have passed, so a failed open
 * leaves the object closed. write then adds to a running size, and close(error) is the last chance
 * to learn of a failed write.
 */
#include "engine/core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

const char* fileKindName(mode_t m) {
    if (S_ISDIR(m)) return "a folder";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    if (S_ISFIFO(m)) return "a FIFO (named pipe)";
    if (S_ISSOCK(m)) return "a socket";
    return "not a regular file";
}

// Drops a late write error; call close(error) first where that matters.
OutputFile::~OutputFile() {
    close();
}

bool OutputFile::open(const std::string& path, Mode mode, std::string& error) {
    close();
    if (path.empty()) {
        error = "no file named";
        return false;
    }
    const fs::path p(path);
    // A bare name such as "shot.png" has no parent path and is looked up in the current folder.
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "the folder " + folder.string() + " of " + path + " does not exist";
        return false;
    }
    // Non-blocking: a FIFO without a reader fails at once instead of hanging, and one with a
    // reader is refused below.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    flags |= mode == Mode::Append ? O_APPEND : 0;
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        // Saved at once, because the stat below may overwrite errno.
        const int err = errno;
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            error = path + " is " + fileKindName(st.st_mode) + ", not a file";
        else
            error = "cannot write " + path + " (" + std::strerror(err) + ")";
        return false;
    }
    // Asks the descriptor, not the path, so the answer is about the very file that was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + " is " + fileKindName(st.st_mode) + ", not a file";
        return false;
    }
    // Only now that it is a regular file: emptied, and writes that block as usual.
    if (mode == Mode::Truncate && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        error = "cannot write " + path + " (" + std::strerror(err) + ")";
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    path_ = path;
    // Appending 20 bytes to a file of 100 starts at 100 and ends at 120.
    size_ = mode == Mode::Append ? static_cast<std::size_t>(st.st_size) : 0;
    return true;
}

bool OutputFile::write(std::string_view data, std::string& error) {
    if (fd_ < 0) {
        error = "the file is not open";
        return false;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        // The system may take only part: if 600 of 1000 bytes go through, the next round starts at
        // offset 600.
        const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n < 0) {
            // Interrupted by a signal before anything was written, so the same range is tried
            // again.
            if (errno == EINTR) continue;
            error = "cannot write " + path_ + " (" + std::strerror(errno) + ")";
            // Bytes written before the failure are in the file and still count.
            size_ += done;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    size_ += done;
    return true;
}

bool OutputFile::close(std::string& error) {
    if (fd_ < 0) return true;
    bool ok = true;
    // A network file system may report a failed write only here.
    if (::close(fd_) != 0) {
        error = "cannot write " + path_ + " (" + std::strerror(errno) + ")";
        ok = false;
    }
    // Given up even after an error: the number may already be reused, and a second close could hit
    // another file.
    fd_ = -1;
    return ok;
}

void OutputFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
