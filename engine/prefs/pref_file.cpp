#include "engine/prefs/pref_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "engine/core/output_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows
constexpr int kMaxDamagedCopies = 1000000;
constexpr const char* kTempInfix = ".tmp-";

std::string reason(int err) {
    return std::strerror(err);
}

std::string folderOf(const std::string& file) {
    const fs::path p(file);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::string& out, std::size_t limit, bool& tooBig) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            tooBig = true;
            return true;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
}

// Follows symbolic links from `path` to what they finally name. `err` is lstat's error for
// that name (ENOENT when nothing is there yet), 0 when it exists.
std::string followLinks(const std::string& path, int& err) {
    std::string p = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            err = errno;
            return p;
        }
        if (!S_ISLNK(st.st_mode)) {
            err = 0;
            return p;
        }
        if (hops == kMaxLinks) {
            err = ELOOP;
            return p;
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        if (n < 0) {
            err = errno;
            return p;
        }
        const fs::path link(std::string(buf, static_cast<std::size_t>(n)));
        p = link.is_absolute() ? link.string() : (fs::path(folderOf(p)) / link).lexically_normal().string();
    }
}

}  // namespace

PrefFile::PrefFile(std::string path) : path_(std::move(path)), target_(path_) {}

PrefFile::~PrefFile() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
}

PrefFile::Opened PrefFile::open() {
    Opened o;
    int err = 0;
    target_ = followLinks(path_, err);
    if (err == ENOENT || err == ENAMETOOLONG) {
        // Nothing there yet (a too long name cannot have its lock either, which says so).
        o.status = Status::Absent;
        takeLock(o);
        return o;
    }
    if (err == ENOTDIR || err == ELOOP) {
        o.status = Status::Unusable;
        o.problem = err == ENOTDIR ? "cannot be a file: a part of its path is a file, not a folder"
                                   : "is a loop of links";
        return o;
    }
    if (err != 0) {
        o.status = Status::Unreadable;
        o.problem = "cannot be read (" + reason(err) + ")";
        return o;
    }
    struct stat st {};
    if (::stat(target_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        o.status = Status::Unusable;
        o.problem = std::string("is ") + fileKindName(st.st_mode) + ", not a file";
        return o;
    }
    // Non-blocking, so that whatever was swapped in since the check cannot hang the boot.
    const int fd = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        o.status = Status::Unreadable;
        o.problem = "cannot be read (" + reason(errno) + ")";
        return o;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        o.status = Status::Unusable;
        o.problem = std::string("is ") + fileKindName(st.st_mode) + ", not a file";
        return o;
    }
    takeLock(o);
    const bool ok = readAll(fd, o.bytes, kMaxBytes, o.tooBig);
    const int readErr = errno;
    ::close(fd);
    if (!ok) {
        o.status = Status::Unreadable;
        o.problem = "cannot be read (" + reason(readErr) + ")";
        o.bytes.clear();
        return o;
    }
    if (o.tooBig) o.bytes.clear();
    o.status = Status::Read;
    return o;
}

void PrefFile::takeLock(Opened& o) {
    // A file of its own: the store itself is replaced by every save, and a lock on the
    // replaced file would lock nothing.
    const std::string lockName = target_ + ".lock";
    std::error_code ec;
    fs::create_directories(folderOf(target_), ec);
    // Never through a link (a dangling one would create a file elsewhere) and never blocking
    // on a FIFO; whatever stops the lock, this copy must not save beside another one.
    const int fd =
        ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        o.lockProblem =
            "the lock file " + lockName + " cannot be opened (" +
            (::lstat(lockName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)
                 ? std::string(S_ISLNK(st.st_mode) ? "it is a link"
                                                   : std::string("it is ") + fileKindName(st.st_mode))
                 : reason(err)) +
            ")";
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        o.lockProblem = "the lock file " + lockName + " is " + fileKindName(st.st_mode) + ", not a file";
        ::close(fd);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        o.heldElsewhere = err == EWOULDBLOCK;
        if (!o.heldElsewhere)
            o.lockProblem = "the lock file " + lockName + " cannot be locked (" + reason(err) + ")";
        ::close(fd);
        return;
    }
    lockFd_ = fd;
    o.locked = true;
    removeStaleTemporaries();
}

// Temporary files left by a copy that was stopped during a save; only the lock holder saves,
// so while the lock is held none of them belongs to a live save.
void PrefFile::removeStaleTemporaries() {
    const std::string folder = folderOf(target_);
    const std::string prefix = fs::path(target_).filename().string() + kTempInfix;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat st {};
        const std::string full = (fs::path(folder) / name).string();
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(full.c_str());
    }
    ::closedir(d);
}

bool PrefFile::replace(const std::string& bytes, std::string& error) {
    const std::string folder = folderOf(target_);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the folder " + folder + ": " + ec.message();
            return false;
        }
    }
    // Unique, created exclusively (never through a link), readable by the player only.
    std::string tmp = target_ + kTempInfix + "XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file in " + folder + ": " + reason(errno);
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), target_.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        error = "cannot write " + target_ + ": " + reason(err);
        return false;
    }
    // Make the rename itself durable.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string PrefFile::keepCopy(const std::string& bytes, std::string& error) {
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const std::string name = damagedName(n);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = reason(errno);
            return {};
        }
        const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
        const int err = errno;
        ::close(fd);
        if (!ok) {
            ::unlink(name.c_str());
            error = reason(err);
            return {};
        }
        return name;
    }
    error = "every name up to .damaged-" + std::to_string(kMaxDamagedCopies) + " is taken";
    return {};
}

std::string PrefFile::setAside(const std::string& bytes, std::string& error) {
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const std::string name = damagedName(n);
        // A hard link never replaces an existing name, as a rename would.
        if (::link(target_.c_str(), name.c_str()) == 0) {
            ::unlink(target_.c_str());
            return name;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: a copy of what was read, then the original goes.
        if (bytes.empty()) {
            error = reason(errno);
            return {};
        }
        std::string copy = keepCopy(bytes, error);
        if (!copy.empty()) ::unlink(target_.c_str());
        return copy;
    }
    error = "every name up to .damaged-" + std::to_string(kMaxDamagedCopies) + " is taken";
    return {};
}

}  // namespace engine
