#ifdef CP_HAVE_SDL
// --record in the player's window: the session runs at the fixed frame time, a quit by signal
// still closes the recording, and its replay headless ends with the store the session left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/engine/core_support.h"

namespace {

using coretest::readFile;
using coretest::runGame;
using coretest::stateLines;
using coretest::TempDir;
using coretest::writeFile;

TEST(RecordWindow, ASessionEndedBySignalReplaysToTheStoreItLeft) {
    TempDir dir;
    const std::string rec = (dir / "rec.txt").string();
    const std::string xdg = (dir / "xdg").string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        std::freopen((dir / "game.out").c_str(), "w", stdout);
        std::freopen((dir / "game.err").c_str(), "w", stderr);
        ::execl(CP_GAME_BINARY, CP_GAME_BINARY, "--data", CP_CONTENT_DIR, "--pref", "policy=1", "--record",
                rec.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The first line is written in the first frame; let a few more run, then end it as a
    // desktop session ends.
    for (int i = 0; i < 1200 && readFile(rec).find('\n') == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << readFile(dir / "game.err");

    const std::string script = readFile(rec);
    ASSERT_EQ(script.rfind("#! --size 1280x720 --fps 60 --now ", 0), 0u) << script;
    const auto last = script.rfind("\nframes ");
    ASSERT_NE(last, std::string::npos) << "the frames after the last input close the recording:\n" << script;
    EXPECT_GT(std::stol(script.substr(last + 8)), 1);

    writeFile(rec, script + "state\n");
    const std::string args = script.substr(3, script.find('\n') - 3);
    auto replay = runGame("--headless --script " + rec + " " + args + " --data " CP_CONTENT_DIR);
    ASSERT_EQ(replay.status, 0) << replay.out << replay.err;
    const auto state = stateLines(replay.out);
    ASSERT_EQ(state.size(), 1u) << replay.out;
    const auto stored = nlohmann::json::parse(readFile(dir / "xdg" / "citypatrol" / "prefs.json"));
    EXPECT_EQ(state[0]["prefs"], stored);
}

}  // namespace
#endif
