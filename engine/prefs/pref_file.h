#pragma once
#include <string>

namespace engine {

// The store's file on disk: where it really is (links followed), the advisory lock that lets
// one running copy of the game write it, reading it, and replacing it atomically.
class PrefFile {
  public:
    enum class Status {
        Absent,      // nothing there yet: the first save creates it
        Read,        // read; `bytes` holds it
        Unreadable,  // there, but it cannot be read (permissions)
        Unusable,    // not a regular file, or a path that cannot hold one
    };
    struct Opened {
        Status status = Status::Absent;
        std::string bytes;
        bool tooBig = false;  // more than kMaxBytes: not read
        bool locked = false;  // this copy holds the lock (false: another copy does, or no lock could be made)
        bool heldElsewhere = false;  // another running copy holds the lock
        std::string lockProblem;     // why no lock could be taken, when not held elsewhere
        std::string problem;         // for Unreadable and Unusable: what is wrong, as a phrase
    };
    static constexpr std::size_t kMaxBytes = 16u << 20;

    explicit PrefFile(std::string path);
    ~PrefFile();
    PrefFile(const PrefFile&) = delete;
    PrefFile& operator=(const PrefFile&) = delete;

    // Follows links, checks what is there, takes the lock, reads the file. Moves and creates
    // nothing when the path cannot be a store.
    Opened open();
    // Writes `bytes` to a private temporary file next to the target and renames it over it.
    bool replace(const std::string& bytes, std::string& error);
    // Keeps `bytes` as <target>.damaged-N, N the first number not taken; its name, or empty.
    std::string keepCopy(const std::string& bytes, std::string& error);
    // Moves the target to <target>.damaged-N (never over an existing one; a copy of `bytes`
    // where the file system has no hard links); its name, or empty.
    std::string setAside(const std::string& bytes, std::string& error);

    const std::string& target() const { return target_; }

  private:
    void takeLock(Opened& o);
    void removeStaleTemporaries();
    std::string damagedName(int n) const { return target_ + ".damaged-" + std::to_string(n); }

    std::string path_;
    std::string target_;
    int lockFd_ = -1;
};

}  // namespace engine
