// The preference store: values with defaults, persistence, damaged files, atomic saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/core_support.h"

namespace {

using coretest::readFile;
using coretest::TempDir;
using coretest::writeFile;
using engine::PrefStore;

TEST(PrefStore, IntsAndTextsWithDefaultsSurviveAReload) {
    TempDir dir;
    const std::string path = (dir / "sub/prefs.json").string();
    {
        PrefStore s(path);
        EXPECT_EQ(s.getInt("Coins", 500), 500);
        EXPECT_EQ(s.getString("Last", "never"), "never");
        EXPECT_FALSE(s.hasKey("Coins"));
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

// A file that cannot be read is set aside under a new name, named on standard error, and the
// store starts from defaults.
class PrefStoreDamaged : public ::testing::TestWithParam<std::string> {};

TEST_P(PrefStoreDamaged, IsSetAsideAndDefaultsAreUsed) {
    TempDir dir;
    const std::string path = (dir / "prefs.json").string();
    writeFile(path, GetParam());
    for (int round = 1; round <= 2; ++round) {
        ::testing::internal::CaptureStderr();
        PrefStore s(path);
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string aside = path + ".damaged-" + std::to_string(round);
        EXPECT_EQ(s.setAside(), aside);
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_NE(err.find(aside), std::string::npos) << err;
        EXPECT_EQ(readFile(aside), GetParam()) << "the old file is kept as it was";
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(s.keys().empty());
        EXPECT_EQ(s.getInt("Coins", 7), 7);
        writeFile(path, GetParam());  // damaged again: the first copy set aside must stay
    }
    EXPECT_EQ(readFile(path + ".damaged-1"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Files, PrefStoreDamaged,
                         ::testing::Values("", "{\"Coins\": 5", "not json", "[1, 2]", "\"text\"",
                                           "{\"Coins\": 1.5}", "{\"Coins\": true}", "{\"Coins\": null}",
                                           "{\"Coins\": [1]}", "{\"Coins\": 2147483648}",
                                           "{\"Coins\": -2147483649}", "{\"Coins\": 18446744073709551615}"));

// A save is never seen half done: a child process saves in a loop and is killed at random
// moments; the file left behind always holds one complete set of values.
TEST(PrefStore, FileIsNeverLeftHalfWritten) {
    TempDir dir;
    const std::string path = (dir / "prefs.json").string();
    constexpr int kKeys = 25;
    auto fill = [](PrefStore& s, int round) {
        for (int k = 0; k < kKeys; ++k) {
            s.setInt("Key" + std::to_string(k), round);
            s.setString("Text" + std::to_string(k),
                        std::string(static_cast<std::size_t>(40 + round % 50), 'a' + k));
        }
    };
    {
        PrefStore s(path);
        fill(s, 0);
        ASSERT_TRUE(s.save());
    }
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 8; ++trial) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PrefStore s(path);
            for (int round = 1;; ++round) {
                fill(s, round);
                s.save();
            }
        }
        ::usleep(2000 + rng() % 30000);
        ::kill(pid, SIGKILL);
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
        PrefStore reread(path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(reread.getInt("Key24", -1), round);
    }
}

}  // namespace
