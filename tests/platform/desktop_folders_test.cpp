#ifdef CP_HAVE_SDL
// The player's own run in a window keeps progress in the data folder and the desktop
// settings in the config folder; settings an earlier version left beside the store move over
// once, values intact. A relative XDG variable is ignored for the folder below HOME.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/engine/core_support.h"

namespace {

namespace fs = std::filesystem;
using coretest::readFile;
using coretest::TempDir;
using coretest::writeFile;

constexpr const char* kSettings =
    R"({"musicVolume": 35, "soundVolume": 70, "bind.drive.throttle.key1": "I"})";

struct Folders {
    const char* xdgData;    // nullptr: unset
    const char* xdgConfig;  // nullptr: unset
    const char* dataDir;    // where progress goes, below the test's folder
    const char* configDir;  // where the desktop settings go
};

// Opens the player's window (offscreen) in `dir` with HOME=dir/home, waits until `waitFor`
// exists, then ends the run as a desktop session ends.
void runPlayer(const fs::path& dir, const Folders& f, const fs::path& waitFor) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::chdir(dir.c_str());
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("HOME", (dir / "home").c_str(), 1);
        f.xdgData ? ::setenv("XDG_DATA_HOME", f.xdgData, 1) : ::unsetenv("XDG_DATA_HOME");
        f.xdgConfig ? ::setenv("XDG_CONFIG_HOME", f.xdgConfig, 1) : ::unsetenv("XDG_CONFIG_HOME");
        std::freopen((dir / "game.out").c_str(), "w", stdout);
        std::freopen((dir / "game.err").c_str(), "w", stderr);
        ::execl(CP_GAME_BINARY, CP_GAME_BINARY, "--data", CP_CONTENT_DIR, "--pref", "policy=1",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 400 && !fs::exists(waitFor); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << readFile(dir / "game.err");
}

void expectOurValues(const fs::path& file) {
    ASSERT_TRUE(fs::exists(file)) << file;
    const auto j = nlohmann::json::parse(readFile(file));
    EXPECT_EQ(j.value("musicVolume", -1), 35);
    EXPECT_EQ(j.value("soundVolume", -1), 70);
    EXPECT_EQ(j.value("bind.drive.throttle.key1", ""), "I");
}

TEST(DesktopFolders, SettingsMoveOnceFromBesideTheStoreToTheConfigFolder) {
    const Folders cases[] = {
        {nullptr, nullptr, "home/.local/share/citypatrol", "home/.config/citypatrol"},
        {"/ABS/data", "/ABS/config", "data/citypatrol", "config/citypatrol"},
        {"rel/data", "rel/config", "home/.local/share/citypatrol", "home/.config/citypatrol"},
    };
    for (Folders f : cases) {
        TempDir dir;
        // The absolute case names folders inside this test's own.
        std::string data = f.xdgData ? f.xdgData : "", config = f.xdgConfig ? f.xdgConfig : "";
        if (data.rfind("/ABS", 0) == 0) {
            data = (dir / data.substr(5)).string();
            config = (dir / config.substr(5)).string();
            f.xdgData = data.c_str();
            f.xdgConfig = config.c_str();
        }
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (f.xdgData ? f.xdgData : "(unset)"));
        const fs::path old = dir / f.dataDir / "desktop.json", moved = dir / f.configDir / "desktop.json";
        writeFile(old, kSettings);

        runPlayer(dir.path(), f, moved);
        expectOurValues(moved);
        EXPECT_FALSE(fs::exists(old)) << "moved, not copied";
        EXPECT_TRUE(fs::exists(dir / f.dataDir / "prefs.json")) << "progress stays in the data folder";
        EXPECT_FALSE(fs::exists(dir / "rel")) << "a relative XDG folder is never used";

        // Once only: a file that turns up in the old place later is left alone.
        writeFile(old, R"({"musicVolume": 5})");
        fs::remove(dir / f.dataDir / "prefs.json");
        runPlayer(dir.path(), f, dir / f.dataDir / "prefs.json");
        expectOurValues(moved);
        EXPECT_EQ(readFile(old), R"({"musicVolume": 5})");
    }
}

TEST(DesktopFolders, AScriptKeepsItsSettingsBesideItsOwnStore) {
    TempDir dir;
    writeFile(dir / "run" / "desktop.json", kSettings);
    writeFile(dir / "quit.txt", "quit\n");
    const std::string cmd = "cd '" + dir.path().string() + "' && HOME='" + (dir / "home").string() +
                            "' XDG_CONFIG_HOME='" + (dir / "config").string() +
                            "' '" CP_GAME_BINARY "' --headless --data " CP_CONTENT_DIR
                            " --prefs run/prefs.json --script quit.txt >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    expectOurValues(dir / "run" / "desktop.json");
    EXPECT_FALSE(fs::exists(dir / "config")) << "a test never touches the player's settings";
}

}  // namespace
#endif
