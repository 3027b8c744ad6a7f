// The preference store: values with defaults, persistence, damaged files, atomic saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/core_support.h"

namespace {

using coretest::readFile;
using coretest::TempDir;
using coretest::writeFile;
using engine::PrefStore;

// An open store keeps another store on the same path from saving, so the first one lives in its
// own scope and is gone before the second opens. The second then reads what really reached the
// disk and nothing from memory.
TEST(PrefStore, IntsAndTextsWithDefaultsSurviveAReload) {
    TempDir dir;
    const std::string path = (dir / "sub/prefs.json").string();
    {
        PrefStore s(path);
        EXPECT_EQ(s.getInt("Coins", 500), 500);
        EXPECT_EQ(s.getString("Last", "never"), "never");
        EXPECT_FALSE(s.hasKey("Coins"));
        // This is the lowest 32-bit int. It is written as a subtraction because 2147483648 alone
        // does not fit an int, so negating it would give a wider type.
        s.setInt("Coins", -2147483647 - 1);
        s.setInt("Level_Number", 3);
        s.setString("Last", "2026-12-23T09:30:00.0000000+01:00");
        s.setString("Quote", "a \"b\"\n\\ é");
        s.setInt("Gone", 1);
        s.deleteKey("Gone");
        ASSERT_TRUE(s.save()) << s.lastError();
    }
    PrefStore s(path);
    EXPECT_EQ(s.getInt("Coins"), -2147483647 - 1);
    EXPECT_EQ(s.getInt("Level_Number", 9), 3);
    EXPECT_EQ(s.getString("Last"), "2026-12-23T09:30:00.0000000+01:00");
    EXPECT_EQ(s.getString("Quote"), "a \"b\"\n\\ é");
    EXPECT_EQ(s.getInt("Last", 4), 4) << "a text read as a number gives the default";
    EXPECT_EQ(s.getString("Coins", "x"), "x");
    EXPECT_FALSE(s.hasKey("Gone"));
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"Coins", "Last", "Level_Number", "Quote"}));
    EXPECT_FALSE(s.changed());
}

TEST(PrefStore, EngineSavesAtTheEndOfAFrameThatChangedAValue) {
    TempDir dir;
    const std::string path = (dir / "prefs.json").string();
    engine::Engine e({{}, path});
    e.step(1.0 / 60);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing changed, nothing written";
    e.prefs().setInt("Coins", 42);
    e.step(1.0 / 60);
    EXPECT_EQ(nlohmann::json::parse(readFile(path)), nlohmann::json({{"Coins", 42}}));
}

// What a file holds, entry by entry: every good entry is kept, each bad one is dropped with a
// line naming its key, and the original is kept under a number never used before.
struct ContentCase {
    const char* label;
    std::string text;
    nlohmann::json kept;            // what the store reads after loading
    std::vector<std::string> said;  // every one appears on standard error
    bool whole;                     // the file as a whole was unreadable: moved aside, not copied
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ContentCase. Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << c.label;
}

class PrefStoreContents : public ::testing::TestWithParam<ContentCase> {};

// The store loads in its constructor, so the capture of standard error has to start before the
// store exists.
TEST_P(PrefStoreContents, KeepEveryGoodEntryAndTheOriginal) {
    const ContentCase& c = GetParam();
    TempDir dir;
    const std::string path = (dir / "prefs.json").string();
    writeFile(path + ".damaged-1", "an earlier copy");
    writeFile(path, c.text);
    ::testing::internal::CaptureStderr();
    {
        PrefStore s(path);
        const std::string err = ::testing::internal::GetCapturedStderr();
        for (const auto& want : c.said)
            EXPECT_NE(err.find(want), std::string::npos) << want << " in: " << err;
        std::istringstream lines(err);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("citypatrol: ", 0), 0u) << line;
        EXPECT_EQ(nlohmann::json::parse(s.toJson()), c.kept);
        EXPECT_EQ(s.setAside(), path + ".damaged-2") << "an earlier copy keeps its number";
        EXPECT_EQ(readFile(path + ".damaged-1"), "an earlier copy");
        EXPECT_EQ(readFile(path + ".damaged-2"), c.text) << "the original, byte for byte";
        EXPECT_EQ(std::filesystem::exists(path), !c.whole);
        if (!c.whole) {
            EXPECT_EQ(readFile(path), c.text) << "replaced only by the next save";
        }
        // No value was set since loading, yet this call must write when entries were dropped or
        // repaired: the check below finds the file equal to the kept values.
        s.saveIfChanged(0);
    }
    // When nothing was kept, the test makes no claim about a file at the path, so there may be
    // none to read back. The first store's scope has closed by now, which frees the path for the
    // second store.
    if (!c.kept.empty()) {
        EXPECT_EQ(nlohmann::json::parse(readFile(path)), c.kept) << "written back without the bad entries";
        ::testing::internal::CaptureStderr();
        PrefStore again(path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

// In the five cases that use it, the bad entries stand between "Coins" and "Name", so a reader
// that stopped at the first bad entry would lose "Name".
const nlohmann::json kGood = {{"Coins", 5}, {"Name", "Bob"}};

// The numbers sit just past the limits: 2147483648 is one above the largest 32-bit int,
// -2147483649 one below the smallest, and 1e400 is beyond the range of a double. The bad UTF-8
// text is split into two literals because a hex escape takes in every hex digit after it, so the
// "b" would become part of it. The bad byte comes back as EF BF BD, the replacement character
// U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreContents,
    ::testing::Values(
        ContentCase{"FloatAmongGood",
                    R"({"Coins": 5, "Speed": 1.5, "Name": "Bob"})",
                    kGood,
                    {"\"Speed\" holds the number 1.5", "dropped", "kept 2 good entries", ".damaged-2"},
                    false},
        ContentCase{"FlagsAndNull",
                    R"({"Coins": 5, "On": true, "Off": null, "Name": "Bob"})",
                    kGood,
                    {"\"On\" holds true", "\"Off\" holds null"},
                    false},
        ContentCase{
            "BeyondThirtyTwoBits",
            R"({"Coins": 5, "Big": 2147483648, "Low": -2147483649, "Max": 18446744073709551615, "Name": "Bob"})",
            kGood,
            {"\"Big\" holds the number 2147483648, beyond 32 bits", "\"Low\"", "\"Max\""},
            false},
        ContentCase{"NumberTheParserCannotHold",
                    R"({"Coins": 5, "Huge": 1e400, "Name": "Bob"})",
                    kGood,
                    {"\"Huge\" holds a number too large to read"},
                    false},
        ContentCase{"NestedObjectAndList",
                    R"({"Coins": 5, "Deep": {"a": {"b": [1, {"c": 2}]}}, "L": [1], "Name": "Bob"})",
                    kGood,
                    {"\"Deep\" holds an object", "\"L\" holds a list"},
                    false},
        ContentCase{"InvalidUtf8",
                    "{\"Coins\": 5, \"Name\": \"Bo\xff"
                    "b\"}",
                    {{"Coins", 5},
                     {"Name",
                      "Bo\xEF\xBF\xBD"
                      "b"}},
                    {"bytes that are not UTF-8 were replaced"},
                    false},
        ContentCase{"NotJson",
                    "{\"Coins\": 5",
                    nlohmann::json::object(),
                    {"could not be read (it is not JSON", "line 1", "kept as"},
                    true},
        ContentCase{"Empty", "", nlohmann::json::object(), {"could not be read (it is empty)"}, true},
        ContentCase{"List", "[1, 2]", nlohmann::json::object(), {"it holds a list, not a JSON object"}, true},
        ContentCase{
            "Text", "\"text\"", nlohmann::json::object(), {"it holds a text, not a JSON object"}, true}),
    [](const auto& p) { return std::string(p.param.label); });

// One running copy saves to a store; a second one on the same store says so and runs
// without saving, until the first has gone.
TEST(PrefStore, ASecondCopyOnTheSameStoreRunsWithoutSaving) {
    TempDir dir;
    const std::string path = (dir / "prefs.json").string();
    writeFile(path, R"({"Coins": 5})");
    auto first = std::make_unique<PrefStore>(path);
    ::testing::internal::CaptureStderr();
    {
        PrefStore second(path);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("another copy of the game is using the preference store " + path),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("runs without saving"), std::string::npos) << err;
        EXPECT_EQ(second.mode(), PrefStore::Mode::NotSaving);
        EXPECT_EQ(second.getInt("Coins"), 5) << "it still plays with the stored progress";
        // The value changes in memory only. The three ways to save that follow must each leave the
        // file at 5, which is checked once this store is gone, so its destructor is covered too.
        second.setInt("Coins", 99);
        EXPECT_FALSE(second.save());
        second.saveIfChanged(100);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(second.saveAtQuit());
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("the progress of this run was not saved"),
                  std::string::npos);
    }
    EXPECT_EQ(nlohmann::json::parse(readFile(path)), nlohmann::json({{"Coins", 5}}));
    first->setInt("Coins", 6);
    EXPECT_TRUE(first->save()) << first->lastError();
    first.reset();
    PrefStore third(path);
    EXPECT_EQ(third.mode(), PrefStore::Mode::Saving) << "the lock went with the first copy";
    third.setInt("Coins", 7);
    EXPECT_TRUE(third.save());
}

// Saves go through a temporary file of their own: created new (never through a planted
// link), readable by the player only, gone after the save; leftovers of a stopped copy are
// cleared by the next one.
TEST(PrefStore, TemporaryFilesAreFreshPrivateAndCleared) {
    TempDir dir, elsewhere;
    const std::string path = (dir / "prefs.json").string();
    writeFile(elsewhere / "victim", "keep me");
    // A store that opened the plain ".tmp" name for writing would follow this link and overwrite
    // the victim in the other folder.
    std::filesystem::create_symlink(elsewhere / "victim", path + ".tmp");
    // The ending AbC123 has six characters and notours has seven. Only the first file is cleared,
    // and that already when the store opens, before any save.
    writeFile(path + ".tmp-AbC123", "left by a copy that was stopped");
    writeFile(path + ".tmp-notours", "not a name the store makes");
    {
        PrefStore s(path);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp-AbC123"));
        s.setInt("Coins", 1);
        ASSERT_TRUE(s.save()) << s.lastError();
    }
    EXPECT_EQ(readFile(elsewhere / "victim"), "keep me");
    EXPECT_TRUE(std::filesystem::exists(path + ".tmp-notours"));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.lock" || name == "prefs.json.tmp" ||
                    name == "prefs.json.tmp-notours")
            << name;
    }
}

// A failed save is said once, the values stay in memory, and the next tries wait longer and
// longer; the try at quit says how it went.
TEST(PrefStore, FailedSavesAreToldKeptAndRetriedWithABackOff) {
    TempDir dir;
    const auto folder = dir / "saves";
    const std::string path = (folder / "prefs.json").string();
    PrefStore s(path);
    std::filesystem::remove_all(folder);
    // With a plain file in the folder's place, no path below it can be created, even by root, whom
    // removed write permission would not stop.
    writeFile(folder, "a file where the folder was");  // every save fails now

    s.setInt("Coins", 5);
    ::testing::internal::CaptureStderr();
    // The failure at 10.0 sets the next try at 11.0. The calls at 10.5 and 10.9 fall inside that
    // second, and setting a new value does not shorten the wait, so only one line is printed.
    s.saveIfChanged(10.0);
    s.saveIfChanged(10.5);
    s.setInt("Coins", 6);
    s.saveIfChanged(10.9);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("progress could not be saved"), std::string::npos) << err;
    EXPECT_NE(err.find("kept in memory"), std::string::npos) << err;
    EXPECT_TRUE(s.saveFailing());
    EXPECT_EQ(s.getInt("Coins"), 6);

    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);  // the disk has room again
    ::testing::internal::CaptureStderr();
    s.saveIfChanged(10.95);
    EXPECT_FALSE(std::filesystem::exists(path)) << "not tried again within the first second";
    // The wait ends at exactly 11.0, and the value saved is the 6 set during it. Success also
    // resets the wait, which is why the failure at 20.0 below starts from one second again.
    s.saveIfChanged(11.0);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(nlohmann::json::parse(readFile(path)), nlohmann::json({{"Coins", 6}}));
    EXPECT_NE(err.find("progress saved to " + path + " again"), std::string::npos) << err;
    EXPECT_FALSE(s.saveFailing());

    // Failing twice in a row waits twice as long: 1 s, then 2 s.
    std::filesystem::remove_all(folder);
    writeFile(folder, "full again");
    s.setInt("Coins", 7);
    ::testing::internal::CaptureStderr();
    s.saveIfChanged(20.0);  // fails: next try at 21
    s.saveIfChanged(21.0);  // fails: next try at 23
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    // The folder is usable now, so a try at 22.9 would have left a file. A wait that stayed at one
    // second would have ended at 22 and failed the check.
    s.saveIfChanged(22.9);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove_all(folder);
    writeFile(folder, "still full at quit");
    EXPECT_FALSE(s.saveAtQuit());
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("progress could not be saved at quit"), std::string::npos) << err;
    EXPECT_NE(err.find("the changes of this run are lost"), std::string::npos) << err;
}

// Values written inside a batch reach the file in one save, whatever the order of the
// writes and explicit saves inside it.
TEST(PrefStore, ABatchHoldsItsSavesUntilItEnds) {
    TempDir dir;
    const std::string path = (dir / "prefs.json").string();
    PrefStore s(path);
    {
        PrefStore::Batch outer(s);
        s.setInt("Coins", 100);
        // Inside a batch save returns true without writing, so the result does not mean that the
        // values are on disk yet.
        EXPECT_TRUE(s.save());
        {
            // Batches nest. The end of the inner one must not write, because the outer one is
            // still open and LastReward is not set yet.
            PrefStore::Batch inner(s);
            s.saveIfChanged(0);
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing written before the batch ends";
        s.setInt("LastReward", 1);
    }
    EXPECT_EQ(nlohmann::json::parse(readFile(path)), nlohmann::json({{"Coins", 100}, {"LastReward", 1}}));
    EXPECT_FALSE(s.changed());
}

// A save is never seen half done: a child process saves in a loop and is killed at random
// moments; the file left behind always holds one complete set of values.
TEST(PrefStore, FileIsNeverLeftHalfWritten) {
    TempDir dir;
    const std::string path = (dir / "prefs.json").string();
    constexpr int kKeys = 25;
    // Every entry carries the round, so a file mixed from two saves shows up. The text length runs
    // from 40 to 89 and then falls back, for example 89 in round 49 and 40 in round 50, so a file
    // overwritten in place would keep the tail of a longer one.
    auto fill = [](PrefStore& s, int round) {
        for (int k = 0; k < kKeys; ++k) {
            s.setInt("Key" + std::to_string(k), round);
            s.setString("Text" + std::to_string(k),
                        std::string(static_cast<std::size_t>(40 + round % 50), 'a' + k));
        }
    };
    {
        // Round 0 is on disk before the first kill, so a child stopped before its first save still
        // leaves a complete file. This store closes before the fork; while it was open the child
        // could not save.
        PrefStore s(path);
        fill(s, 0);
        ASSERT_TRUE(s.save());
    }
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 8; ++trial) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this loop, so it cannot return into the test framework and run
        // the other tests a second time.
        if (pid == 0) {
            PrefStore s(path);
            for (int round = 1;; ++round) {
                fill(s, round);
                s.save();
            }
        }
        ::usleep(2000 + rng() % 30000);
        ::kill(pid, SIGKILL);
        // Waiting before reading makes sure that the child is gone and writes no more. The check
        // below fails if the child exited normally instead of being stopped by a signal.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = readFile(path);
        const auto j = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "trial " << trial << ": " << text;
        ASSERT_EQ(j.size(), 2u * kKeys);
        const int round = j["Key0"].get<int>();
        for (int k = 0; k < kKeys; ++k) {
            EXPECT_EQ(j["Key" + std::to_string(k)], round);
            EXPECT_EQ(j["Text" + std::to_string(k)].get<std::string>().size(),
                      40u + static_cast<unsigned>(round % 50));
        }
        ::testing::internal::CaptureStderr();
        // Opening without a word also shows that the killed child's lock is free again. This store
        // closes at the end of each trial, so the next child can take the lock.
        PrefStore reread(path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(reread.getInt("Key24", -1), round);
    }
}

}  // namespace
