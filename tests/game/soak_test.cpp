// The soak: one process plays a hundred level moves over the real content, a restart and a
// next level in turn, each move waiting until its level is built. Live objects and live heap
// bytes at the same level must not grow from the first round of the ten levels to the last.
// CP_SOAK_MOVES sets the number of moves (40 by default, two rounds after the warm-up one's
// start; CP_SOAK_MOVES=100 for five).
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "game/core/progress_keys.h"
#include "game/screens/level_complete_handler.h"
#include "game/screens/objectives_handler.h"
#include "game/services/analytics.h"
#include "tests/game/menu_fixture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CP_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CP_SOAK_ASAN 1
#endif
#ifdef CP_SOAK_ASAN
// The sanitizer runtime's count (g++ ships the runtime but not its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using game::Manager;
namespace keys = game::keys;

// Bytes the program holds on the heap right now (ASan's own count when it runs, as its
// quarantine makes the resident size meaningless).
std::size_t liveHeapBytes() {
#ifdef CP_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

struct Sample {
    std::map<std::string, int> names;  // live objects by name, to say what grew
    std::size_t objects = 0;
    std::size_t heap = 0;
    long rss = 0;
};

TEST(Soak, RestartsAndNextLevelsHoldNoMoreObjectsOrMemory) {
    menutest::Game g([](engine::PrefStore& p) {
        p.setInt(keys::Mode, 0);
        p.setInt(keys::LevelNumber, 0);
        p.setInt(keys::LevelUnlock, 9);
    });
    constexpr int kLevels = 10, kMaxFramesPerLevel = 1200;
    const char* movesEnv = std::getenv("CP_SOAK_MOVES");
    const int kMoves = std::max(4 * kLevels, movesEnv ? std::atoi(movesEnv) / 20 * 20 : 40);
    auto sample = [&g] {
        Sample s{{}, g.e.allObjects().size(), liveHeapBytes(), residentKiB()};
        for (engine::GameObject* o : g.e.allObjects()) ++s.names[o->name()];
        return s;
    };
    int moves = 0;
    auto move = [&g, &moves](bool next) {
        Manager::ShowScreen(Manager::config()->gameGUI.LevelCompleteScreen);
        g.frames(1);
        auto* screen = g.find<game::LevelCompleteHandler>();
        ASSERT_NE(screen, nullptr) << "move " << moves;
        ++moves;
        if (next)
            screen->GoToNextLevel();
        else
            screen->ReStartLevel();
        // Built once the loading screen hands over to the objectives.
        for (int f = 0; f < kMaxFramesPerLevel && !g.current<game::ObjectivesHandler>(); ++f) g.frames(1);
        auto* objectives = g.current<game::ObjectivesHandler>();
        ASSERT_NE(objectives, nullptr) << "move " << moves << " built its level";
        // On to the play screen, as the player's tap does.
        objectives->StartGameplayScreen();
        g.frames(30);
        // The local analytics keeps every event for tests to read: a record, not a leak.
        g.e.service<game::Analytics>().clear();
    };
    Sample first, last;
    for (int i = 0; i < kMoves; ++i) {
        // The first round of levels warms every cache; the samples are at level 0 after it
        // and after the last round.
        if (i == 2 * kLevels) first = sample();
        move(i % 2 == 1);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(g.pref(keys::LevelNumber), 0) << "every ten next levels come round to the first";
    last = sample();
    std::printf("soak: objects %zu -> %zu, heap %zu -> %zu bytes, resident %ld -> %ld KiB\n", first.objects,
                last.objects, first.heap, last.heap, first.rss, last.rss);
    EXPECT_EQ(last.objects, first.objects);
    for (const auto& [name, n] : last.names)
        if (n != first.names[name]) ADD_FAILURE() << name << ": " << first.names[name] << " -> " << n;
    // Allocator slack and log lines aside, a leak of one level a move would be megabytes.
    EXPECT_LT(last.heap, first.heap + 512 * 1024);
}

}  // namespace
