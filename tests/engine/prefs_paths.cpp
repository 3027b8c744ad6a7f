// What may be a preference store, through the game binary: a folder, a device or a FIFO stops
// the game with a message and changes nothing; a link is followed; a store that cannot be
// read or written is said so and the game plays on from what it has in memory.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/engine/core_support.h"

namespace {

namespace fs = std::filesystem;
using coretest::readFile;
using coretest::TempDir;
using coretest::writeFile;

// Starts the real game binary with a --prefs path prepared by each case and checks its exit
// status, its messages and what is left on disk. A case builds its fixture, the folder is
// recorded, the game runs as an unprivileged user, and then the folder is compared or examined.
// The script expects the Coins value given on the command line, so a status of 0 also shows that
// the value was usable in memory when the store was not. A status of 2 means that the path was
// refused.
constexpr uid_t kNobody = 65534;  // permissions mean nothing to root: the game runs as nobody

// Keeps status at -1 unless the child exited by itself, so death by a signal matches no case.
struct PlayerRun {
    int status = -1;
    std::string out, err;
};

// Runs the game on `args`, as nobody when the tests run as root; output goes into `dir`.
PlayerRun runAsPlayer(const fs::path& dir, const std::string& args) {
    // Both files lie inside the folder under test and are deleted before returning, so a snapshot
    // taken afterwards does not see them.
    const std::string out = (dir / "run.out").string(), err = (dir / "run.err").string();
    // The timeout turns a hang, such as a blocking open of a FIFO, into a failing status instead
    // of a stuck test run.
    const std::string cmd =
        std::string("timeout 60 '") + CP_GAME_BINARY + "' " + args + " >" + out + " 2>" + err + " </dev/null";
    const bool root = ::geteuid() == 0;
    if (root) {
        // Gives the fixture to the user the game will run as, so that only the modes set by a case
        // can stop it. lchown changes a link itself and not its target. The walk leaves out the
        // top folder, which is handled separately.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            ::lchown(e.path().c_str(), kNobody, kNobody);
        ::lchown(dir.c_str(), kNobody, kNobody);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Groups and gid must go before the uid, because after setuid the process no longer has
        // the right to change them. If any of this fails the child exits with 126 rather than
        // running the game as root.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(126);
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    PlayerRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

// Every name under `dir` with its kind and contents, links not followed.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    // Ownership is left out on purpose of the comparison: runAsPlayer may change it between two
    // snapshots. Contents, modes and link targets are what count.
    std::map<std::string, std::string> s;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const auto st = fs::symlink_status(e.path());
        const std::string rel = fs::relative(e.path(), dir).string();
        // Links are tested first and only regular files are read, since reading a FIFO with no
        // writer would block.
        if (fs::is_symlink(st))
            s[rel] = "link " + fs::read_symlink(e.path()).string();
        else if (fs::is_regular_file(st))
            s[rel] = "file " + readFile(e.path()) + " " + std::to_string(static_cast<int>(st.permissions()));
        else
            s[rel] = "other";
    }
    return s;
}

// One row of the table: how to build the store's path, and what the game must then do, say and
// leave behind.
struct PathCase {
    const char* label;
    // Builds the fixture in the folder; returns what --prefs names.
    std::function<std::string(const fs::path&)> setUp;
    int status;
    // Pieces of text that must each appear somewhere in the error output, in any order.
    std::vector<std::string> said;
    bool untouched;  // nothing under the folder may change
    std::function<void(const fs::path&)> after;
};

// Found by GoogleTest through the argument's type, so a failure shows the label instead of the raw
// bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.label;
}

class PrefStorePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(PrefStorePaths, AreRefusedFollowedOrPlayedFromMemory) {
    const PathCase& c = GetParam();
    TempDir dir;
    // The script stays outside this subfolder, so the snapshots cover only what the case itself
    // built.
    const fs::path root = dir / "fixture";
    fs::create_directory(root);
    const std::string prefs = c.setUp(root);
    // runAsPlayer hands over only the fixture folder, so the modes set below are what let the
    // unprivileged user reach and read the script.
    writeFile(dir / "s.txt", "expect pref Coins 7\n");
    ::chmod(dir.path().c_str(), 0755);
    ::chmod((dir / "s.txt").c_str(), 0644);
    // Has to come after setUp and before the run, or the fixture itself would count as a change.
    const auto before = snapshot(root);
    const PlayerRun r = runAsPlayer(root, "--headless --script " + (dir / "s.txt").string() + " --prefs '" +
                                              prefs + "' --pref Coins=7 --data " CP_TEST_DATA "/content");
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    for (const auto& want : c.said)
        EXPECT_NE(r.err.find(want), std::string::npos) << want << " in:\n" << r.err;
    if (c.status == 0) {
        EXPECT_NE(r.out.find("1 passed, 0 failed"), std::string::npos) << r.out;
    }
    if (c.untouched) {
        EXPECT_EQ(snapshot(root), before);
    }
    // Optional, and calling an empty std::function would throw.
    if (c.after) c.after(root);
}

// Parses without exceptions: broken JSON gives a discarded value, which equals no expected object,
// so the check fails instead of the test aborting.
nlohmann::json storedAt(const fs::path& p) {
    return nlohmann::json::parse(readFile(p), nullptr, false);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefStorePaths,
    ::testing::Values(
        PathCase{"Folder",
                 [](const fs::path& r) {
                     writeFile(r / "store/inside.txt", "x");
                     return (r / "store").string();
                 },
                 2,
                 {"is a folder, not a file", "nothing was changed"},
                 true,
                 {}},
        PathCase{"Fifo",
                 [](const fs::path& r) {
                     ::mkfifo((r / "pipe").c_str(), 0644);
                     return (r / "pipe").string();
                 },
                 2,
                 {"is a FIFO (named pipe), not a file"},
                 true,
                 {}},
        PathCase{"Device",
                 [](const fs::path&) { return std::string("/dev/null"); },
                 2,
                 {"/dev/null is a device"},
                 true,
                 [](const fs::path&) {
                     EXPECT_TRUE(fs::is_character_file("/dev/null"));
                     EXPECT_FALSE(fs::exists("/dev/null.lock"));
                 }},
        PathCase{"ThroughAFile",
                 [](const fs::path& r) {
                     writeFile(r / "file.txt", "x");
                     return (r / "file.txt/prefs.json").string();
                 },
                 2,
                 {"a part of its path is a file"},
                 true,
                 {}},
        PathCase{
            "Link",
            [](const fs::path& r) {
                writeFile(r / "real/prefs.json", R"({"Coins": 1, "Name": "Bob"})");
                fs::create_symlink(r / "real/prefs.json", r / "link.json");
                return (r / "link.json").string();
            },
            0,
            {},
            false,
            [](const fs::path& r) {
                EXPECT_TRUE(fs::is_symlink(r / "link.json")) << "the link stays a link";
                EXPECT_EQ(fs::read_symlink(r / "link.json"), r / "real/prefs.json");
                EXPECT_EQ(storedAt(r / "real/prefs.json"), nlohmann::json({{"Coins", 7}, {"Name", "Bob"}}));
            }},
        PathCase{"LinkToNothingYet",
                 [](const fs::path& r) {
                     fs::create_directory(r / "real");
                     fs::create_symlink("real/new.json", r / "link.json");
                     return (r / "link.json").string();
                 },
                 0,
                 {},
                 false,
                 [](const fs::path& r) {
                     EXPECT_TRUE(fs::is_symlink(r / "link.json"));
                     EXPECT_EQ(storedAt(r / "real/new.json"), nlohmann::json({{"Coins", 7}}));
                 }},
        PathCase{"Unreadable",
                 [](const fs::path& r) {
                     writeFile(r / "prefs.json", R"({"Coins": 1})");
                     fs::permissions(r / "prefs.json", fs::perms::none);
                     return (r / "prefs.json").string();
                 },
                 0,
                 {"prefs.json cannot be read (Permission denied)", "not saving to it", "was not saved"},
                 true,
                 {}},
        PathCase{"ReadOnlyFolder",
                 [](const fs::path& r) {
                     writeFile(r / "ro/prefs.json", R"({"Coins": 1})");
                     fs::permissions(r / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                     return (r / "ro/prefs.json").string();
                 },
                 0,
                 // Not even the lock can be made there: the run says at once that it does not save.
                 {"cannot be locked", "Permission denied", "this copy runs without saving", "was not saved"},
                 true,
                 {}},
        // A lock that cannot be taken, for whatever reason, means this copy does not save:
        // otherwise two copies would both write, and the last one would win.
        PathCase{"LockIsAFolder",
                 [](const fs::path& r) {
                     writeFile(r / "prefs.json", R"({"Coins": 1})");
                     fs::create_directory(r / "prefs.json.lock");
                     return (r / "prefs.json").string();
                 },
                 0,
                 {"prefs.json.lock cannot be opened (it is a folder)", "this copy runs without saving",
                  "was not saved"},
                 true,
                 {}},
        PathCase{"LockIsADanglingLink",
                 [](const fs::path& r) {
                     writeFile(r / "prefs.json", R"({"Coins": 1})");
                     fs::create_symlink(r / "elsewhere/lock", r / "prefs.json.lock");
                     return (r / "prefs.json").string();
                 },
                 0,
                 {"prefs.json.lock cannot be opened (it is a link)", "this copy runs without saving"},
                 true,
                 [](const fs::path& r) { EXPECT_FALSE(fs::exists(r / "elsewhere")); }},
        PathCase{"LockIsAFifo",
                 [](const fs::path& r) {
                     writeFile(r / "prefs.json", R"({"Coins": 1})");
                     ::mkfifo((r / "prefs.json.lock").c_str(), 0644);
                     return (r / "prefs.json").string();
                 },
                 0,
                 {"prefs.json.lock is a FIFO (named pipe), not a file", "this copy runs without saving"},
                 true,
                 {}},
        // A damaged store whose original cannot be kept aside (the folder takes no new file; the
        // lock is there from an earlier run) is left exactly as it was: rewriting it without its
        // bad entry, or with the defaults, would lose them for good.
        PathCase{"DamagedWithNoRoomForACopy",
                 [](const fs::path& r) {
                     writeFile(r / "ro/prefs.json", R"({"Coins": 1, "Bad": 1.5})");
                     writeFile(r / "ro/prefs.json.lock", "");
                     fs::permissions(r / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                     return (r / "ro/prefs.json").string();
                 },
                 0,
                 {"no copy of the original could be kept", "the file is left as it was",
                  "plays on in memory without saving", "was not saved"},
                 true,
                 {}},
        PathCase{"UnreadableWithNoRoomToMoveIt",
                 [](const fs::path& r) {
                     writeFile(r / "ro/prefs.json", R"({"Coins": )");
                     writeFile(r / "ro/prefs.json.lock", "");
                     fs::permissions(r / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                     return (r / "ro/prefs.json").string();
                 },
                 0,
                 {"it could not be moved aside", "the file is left as it was", "was not saved"},
                 true,
                 {}},
        PathCase{"NameTooLong",
                 [](const fs::path& r) { return (r / std::string(300, 'a')).string(); },
                 0,
                 {"cannot be locked", "File name too long", "this copy runs without saving", "was not saved"},
                 true,
                 {}}),
    [](const auto& p) { return std::string(p.param.label); });

// On a full disk no copy of a damaged store can be kept: the store is then left as it was (its
// bad entry with it) and the run plays on in memory. A small tmpfs stands for the disk.
TEST(PrefStoreFullDisk, ADamagedStoreIsKeptAsItWas) {
    TempDir dir;
    const fs::path disk = dir / "disk";
    fs::create_directory(disk);
    const std::string mount = "mount -t tmpfs -o size=64k tmpfs '" + disk.string() + "' 2>/dev/null";
    if (::geteuid() != 0 || std::system(mount.c_str()) != 0)
        GTEST_SKIP()
            << "no small tmpfs can be mounted here (needs root and mount rights); the full disk is not tried";
    struct Unmount {
        std::string at;
        ~Unmount() { (void)std::system(("umount '" + at + "'").c_str()); }
    } unmount{disk.string()};
    const std::string stored = R"({"Coins": 1, "Bad": 1.5})";
    writeFile(disk / "prefs.json", stored);
    {
        // Whatever room is left goes to a filler.
        std::FILE* f = std::fopen((disk / "filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
        }
        std::fclose(f);
    }
    writeFile(dir / "s.txt", "expect pref Coins 7\n");
    const auto r = coretest::runCommand(
        "timeout 60 '" CP_GAME_BINARY "' --headless --script " + (dir / "s.txt").string() + " --prefs " +
        (disk / "prefs.json").string() + " --pref Coins=7 --data " CP_TEST_DATA "/content");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("no copy of the original could be kept"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("plays on in memory without saving"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(disk / "prefs.json"), stored);
    EXPECT_FALSE(fs::exists(disk / "prefs.json.damaged-1"));
}

}  // namespace
