#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// Opens web addresses with the desktop's opener program (xdg-open, found on PATH), started
// directly with the address as its one argument: no shell ever reads the address. The
// program runs on its own; the game never waits for it.
class UrlOpener {
  public:
    explicit UrlOpener(std::string program = "xdg-open");
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // False with `error` when the program could not be started.
    bool open(const std::string& address, std::string& error);
    // Waits until every program started has ended (tests).
    void waitForAll();

  private:
    void reap();  // collects the programs that have ended, without waiting

    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace platform
