#include "platform/sdl/url_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}

UrlOpener::~UrlOpener() {
    // Children still running are left to carry on.
    reap();
}

bool UrlOpener::open(const std::string& address, std::string& error) {
    reap();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nothing of the game's input reaches it.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Only standard input, output and error: the game's own files are close-on-exec, but the
    // libraries it loads (display, sound, GL) open descriptors of their own.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so a Ctrl+C to the game leaves the browser alone; default
    // signal handling and no blocked signals, whatever the game set up.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string program = program_, argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = program_ + " could not be started (" + std::strerror(rc) + ")";
        return false;
    }
    running_.push_back(pid);
    return true;
}

void UrlOpener::reap() {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      const pid_t r = ::waitpid(pid, &status, WNOHANG);
                                      // waitpid gives 0 while the child runs, which keeps it in
                                      // the list. ECHILD means there is no such child left to
                                      // collect, so the id is dropped.
                                      return r == pid || (r < 0 && errno == ECHILD);
                                  }),
                   running_.end());
}

void UrlOpener::waitForAll() {
    for (pid_t pid : running_) {
        int status = 0;
        // A signal can interrupt the wait before the child has ended; only then is it repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    running_.clear();
}

}  // namespace platform
