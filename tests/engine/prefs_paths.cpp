// What may be a preference store, through the game binary: a folder, a device or a FIFO stops
// the game with a message and changes nothing; a link is followed; a store that cannot be
// read or written is said so and the game plays on from what it has in memory.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The cases form three groups: paths refused with status 2, links followed with status 0, and
// stores that fail while the game plays on with status 0 and the folder unchanged. The last case
// uses a 300-character name, longer than common file systems allow. The labels become test names,
// so they must be unique and contain only letters, digits or underscores.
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
                     // Nobody opens the other end, so the game must recognise the FIFO without
                     // waiting on it.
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
                     // The device lies outside the fixture, where the snapshot cannot see it, so
                     // it is checked directly. It must still be a device and have no lock file
                     // beside it.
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
                // Name is not touched by the run. Finding it next to the new Coins value shows
                // that the store was read through the link and updated, not started afresh.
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
                     // The relative target is resolved from the link's own folder, giving
                     // real/new.json. The folder exists but the file does not, so the game has to
                     // create it there and leave the link in place.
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
                     // With no permission bits even the owner is refused, as long as it is not
                     // root.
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
                     // The folder can be listed and the store in it read, but no file can be
                     // created there. Loading works and only saving fails, at the temporary file.
                     fs::permissions(r / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                     return (r / "ro/prefs.json").string();
                 },
                 0,
                 {"progress could not be saved (cannot create a temporary file in", "Permission denied",
                  "kept in memory", "could not be saved at quit"},
                 true,
                 {}},
        PathCase{"NameTooLong",
                 [](const fs::path& r) { return (r / std::string(300, 'a')).string(); },
                 0,
                 {"progress could not be saved", "File name too long", "could not be saved at quit"},
                 true,
                 {}}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
