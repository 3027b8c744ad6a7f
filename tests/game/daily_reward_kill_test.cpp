// A claim is paid once: a child claims daily prizes and flips the sound switches in a loop on
// one store and is killed at random moments; after every kill the store reads back as a
// state the game wrote, with no prize paid that its claim record does not show.
// CP_KILL_RUNS sets the number of kills (default 60; try 2000 for a long run).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/screens/daily_reward_handler.h"
#include "packages/daily_reward/daily_reward_calendar.h"
#include "tests/engine/core_support.h"

namespace {

namespace fs = std::filesystem;
using daily_reward::DailyRewardCalendar;

// Prize amounts 1, 10, 100: after k claims in an unbroken streak the balance is 111 per
// full round plus the prizes of the round begun, so the balance tells how many prizes were
// paid and LastReward which prize was recorded last.
constexpr int kAmounts[] = {1, 10, 100};
constexpr int kRound = 111;
constexpr int kPaidUpTo[] = {0, 1, 11, 111};  // paid within a round after prize d

int killRuns() {
    const char* v = std::getenv("CP_KILL_RUNS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 60;
}

// The child: the real calendar with the daily reward screen's payout on the store at `path`,
// claiming a prize every 25 hours and saving the sound switches as the settings do.
[[noreturn]] void claimForever(const std::string& path, int readyFd) {
    engine::Engine e({{}, path});
    const std::string last = e.prefs().getString("LastRewardTime", "");
    if (auto t = engine::Clock::parse(last)) {
        e.clock().set(*t);
        e.clock().advanceHours(25);  // the next day: the streak goes on
    } else {
        e.clock().setFromIso("2026-03-01T18:00:00+01:00");
    }
    engine::GameObject& screen = e.createObject("DailyRewardScreen");
    auto& cal = e.createObject("Calendar", &screen).addComponent<DailyRewardCalendar>();
    for (int a : kAmounts) cal.rewards.push_back({"Coins", a, {}});
    auto handler = std::make_shared<game::DailyRewardHandler>();
    handler->dailyRewards = engine::Ref<DailyRewardCalendar>(&cal);
    screen.addComponent(handler);  // its awake hooks the payout into the calendar
    e.step(1.0 / 60);
    for (int round = 0;; ++round) {
        cal.ClaimReward();
        e.prefs().setInt("MusicEnabled", round % 2);
        e.prefs().save();
        e.prefs().setInt("SoundsEnabled", round / 2 % 2);
        e.prefs().save();
        e.clock().advanceHours(25);
        e.step(1.0 / 60);
        if (round == 0 && ::write(readyFd, "r", 1) != 1) ::_exit(3);
    }
}

// Claims recorded by a stored state, after checking that the game could have written it.
int claimsIn(const nlohmann::json& j, int run) {
    EXPECT_TRUE(j.is_object()) << "run " << run << ": " << j;
    for (auto& [k, v] : j.items()) {
        const bool known = k == "Coins" || k == "LastReward" || k == "LastRewardTime" || k == "DebugTime" ||
                           k == "MusicEnabled" || k == "SoundsEnabled";
        EXPECT_TRUE(known) << "run " << run << ": key " << k;
        EXPECT_TRUE(v.is_number_integer() || v.is_string()) << "run " << run << ": " << k << " = " << v;
    }
    const int coins = j.value("Coins", 0), d = j.value("LastReward", 0);
    EXPECT_GE(d, 0);
    EXPECT_LE(d, 3);
    if (d < 0 || d > 3) return -1;
    EXPECT_EQ(d == 0, j.value("LastRewardTime", "").empty()) << "run " << run << ": " << j;
    EXPECT_GE(coins, kPaidUpTo[d]) << "run " << run << ": " << j;
    EXPECT_EQ((coins - kPaidUpTo[d]) % kRound, 0)
        << "run " << run << ": coins paid for a claim not recorded: " << j;
    return (coins - kPaidUpTo[d]) / kRound * 3 + d;
}

TEST(DailyRewardKill, APrizeIsNeverPaidWithoutItsClaimRecord) {
    coretest::TempDir dir;
    const std::string path = (dir / "prefs.json").string();
    std::mt19937 rng(20261223);
    int claims = 0;
    const int runs = killRuns();
    for (int run = 0; run < runs; ++run) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            claimForever(path, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        // Killed during boot now and then, mostly somewhere in the claims.
        if (rng() % 8 != 0) {
            ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child stopped on its own";
        }
        ::close(ready[0]);
        ::usleep(rng() % 20000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run;

        if (!fs::exists(path)) {
            ASSERT_EQ(claims, 0) << "run " << run << ": the store vanished";
            continue;
        }
        const auto j = nlohmann::json::parse(coretest::readFile(path), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "run " << run << ": " << coretest::readFile(path);
        const int now = claimsIn(j, run);
        ASSERT_GE(now, claims) << "run " << run << ": progress went back";
        claims = now;
        ::testing::internal::CaptureStderr();
        engine::PrefStore reread(path);
        ASSERT_EQ(::testing::internal::GetCapturedStderr(), "") << "run " << run;
        if (HasFailure()) return;
    }
    EXPECT_GT(claims, runs / 2) << "the kills came too early to test much";
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.lock") << name << " was left behind";
    }
}

}  // namespace
