// The monkey: a fresh store, then random presses of whatever controls are on screen, random
// keys, pads and pointer moves, frame after frame. Nothing may crash, hang or trip the
// sanitizers, and the store must still read at the end. A quit relaunches on the same store.
// CP_MONKEY_FRAMES and CP_MONKEY_SEED change the run (a long one: CP_MONKEY_FRAMES=500000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui_commands.h"
#include "app/wiring.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_parse.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/core_support.h"

namespace {

namespace fs = std::filesystem;

// An unset or empty variable gives the fallback. Other text goes through strtol in base 10, which
// reads the leading digits and ignores the rest: "500k" gives 500, and text with no leading number
// gives 0, not the fallback.
long fromEnv(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Owns one engine at a time and drives it a frame at a time. The store path, the random generator
// and the counters live here, outside the engine, so they carry on through a relaunch: the rolls
// continue their sequence instead of starting again from the seed.
class Monkey {
  public:
    // The launch made here is not counted. launches_ grows only in frame(), so it holds the number
    // of relaunches.
    Monkey(std::string store, unsigned seed) : store_(std::move(store)), rng_(seed) { launch(); }

    void frame() {
        // Looked at before the roll, so a quit asked for during the last step leads to a relaunch
        // before new input is queued, and that input goes to the new engine.
        if (engine_->app().quitRequested()) {
            ++launches_;
            launch();
        }
        // One roll from 0 to 99 shares out the frame: 0-7 press a control (8%), 8-13 a key (6%),
        // 14-19 the pointer (6%), 20-22 the pad (3%). The other 77% step with no new input, which
        // gives earlier input time to take effect.
        const int roll = pick(100);
        if (roll < 8)
            pressControl();
        else if (roll < 14)
            key();
        else if (roll < 20)
            pointer();
        else if (roll < 23)
            pad();
        // A fixed step keeps the run independent of how fast the machine is: 50000 frames are
        // about 833 seconds of stepped time.
        engine_->step(1.0 / 60.0);
    }
    void quit() { engine_->prefs().saveAtQuit(); }
    int presses() const { return presses_; }
    int launches() const { return launches_; }

  private:
    void launch() {
        if (engine_) engine_->prefs().saveAtQuit();
        // The old engine has to be gone before the new one is made. make_unique builds its object
        // before the assignment destroys the old one, so without this reset two engines would be
        // alive on the same store path.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::Engine::Config{CP_CONTENT_DIR, store_});
        app::registerEverything(*engine_);
        // Each launch gets the same time, set before the scene loads, so the real date does not
        // enter into the run.
        engine_->clock().setFromIso("2026-03-01T18:00:00+01:00");
        engine_->loadScene(1);
    }
    // Both bounds of the distribution are inclusive, hence n - 1. The value n must be at least 1,
    // which is why pressControl returns on an empty list before it picks.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    // A tap in the middle of a random control that takes hits there.
    void pressControl() {
        auto& ui = engine_->service<engine::UiSystem>();
        ui.updateLayout();
        std::vector<engine::Vec2> spots;
        for (engine::GameObject* o : engine_->allObjects()) {
            if (o->destroyPending()) continue;
            for (const auto& c : o->components()) {
                if (c->destroyPending() || !app::controlInteractable(*c)) continue;
                const engine::UiSystem::Node* node = ui.nodeOf(*o);
                if (!node) continue;
                // The aim is the middle of the part that shows, not of the whole control. If a
                // control spans x 0 to 100 and its clip starts at 60, the tap goes to x 80.
                const engine::UiRect visible = node->world.intersect(node->clip);
                if (visible.empty()) continue;
                const engine::Vec2 at = ui.toScreen(visible.center());
                const engine::UiSystem::Hit hit = ui.raycast(at);
                // A spot counts only when the raycast leads back to this very component, so a
                // control covered by something else at that point is left out.
                if (hit && engine::UiSystem::pressHandlerOf(hit.object) == c.get()) spots.push_back(at);
            }
        }
        if (spots.empty()) return;
        const engine::Vec2 at = spots[static_cast<std::size_t>(pick(static_cast<int>(spots.size())))];
        auto& input = engine_->service<engine::Input>();
        // Both halves of the tap are queued before the next step, at the same point.
        input.queuePointer(engine::PointerAction::Down, at);
        input.queuePointer(engine::PointerAction::Up, at);
        ++presses_;
    }
    void key() {
        static const char* const kKeys[] = {"W",     "A",     "S",      "D",      "Up",  "Down", "Left",
                                            "Right", "Space", "Escape", "Return", "Tab", "E",    "F",
                                            "H",     "M",     "P",      "R",      "1",   "F11",  "Back"};
        const char* k = kKeys[pick(static_cast<int>(std::size(kKeys)))];
        // Down or up is chosen without regard to what is held, so a key can stay down for many
        // frames or be released without a press.
        engine_->service<engine::Input>().queueKey(k, pick(2) == 0);
    }
    void pointer() {
        auto& input = engine_->service<engine::Input>();
        const engine::Vec2 size = engine_->service<engine::UiSystem>().screenSize();
        // Positions run up to 20 units past each edge, so points outside the screen are tried too.
        const engine::Vec2 at{between(-20.f, size.x + 20.f), between(-20.f, size.y + 20.f)};
        static const engine::PointerAction kActs[] = {engine::PointerAction::Move,
                                                      engine::PointerAction::Down, engine::PointerAction::Up};
        if (pick(4) == 0)
            input.queueTouch(pick(engine::Input::kMaxTouches), kActs[pick(3)], at);
        else
            input.queuePointer(kActs[pick(3)], at);
    }
    void pad() {
        auto& input = engine_->service<engine::Input>();
        // The connection is queued ahead of the button or axis event below, so the queue holds
        // them in that order.
        if (!input.gamepad().connected) input.queueGamepadConnected(true);
        if (pick(2) == 0) {
            input.queueGamepadButton(pick(15), pick(2) == 0);
        } else {
            const int axis = pick(6);
            // A trigger axis takes values from 0 to 1, the others from -1 to 1.
            input.queueGamepadAxis(axis, between(engine::padAxisIsTrigger(axis) ? 0.f : -1.f, 1.f));
        }
    }

    std::string store_;
    std::mt19937 rng_;
    std::unique_ptr<engine::Engine> engine_;
    int presses_ = 0;
    int launches_ = 0;
};

TEST(Monkey, RandomInputOverManyFramesLeavesAReadableStore) {
    coretest::TempDir dir;
    const std::string store = (dir / "store.json").string();
    const long frames = fromEnv("CP_MONKEY_FRAMES", 50000);
    const auto seed = static_cast<unsigned>(fromEnv("CP_MONKEY_SEED", 17));
    {
        // The inner block destroys the monkey, and its engine with it, before the store file is
        // opened for reading.
        Monkey monkey(store, seed);
        for (long i = 0; i < frames; ++i) monkey.frame();
        monkey.quit();
        // At 50000 frames about 4000 rolls ask for a press, and more than 500 of them must have
        // found a control. The bound is strict, so a run of 0 frames does not pass.
        EXPECT_GT(monkey.presses(), frames / 100) << "the monkey found controls to press";
        std::cout << "monkey: " << frames << " frames, " << monkey.presses() << " presses, "
                  << monkey.launches() << " relaunches (seed " << seed << ")\n";
    }
    std::ifstream in(store, std::ios::binary);
    ASSERT_TRUE(in) << "the store was written";
    std::stringstream bytes;
    bytes << in.rdbuf();
    const engine::ParsedPrefs parsed = engine::parsePrefs(bytes.str());
    EXPECT_TRUE(parsed.readable) << parsed.problem;
    EXPECT_TRUE(parsed.dropped.empty());
}

}  // namespace
