/*
 * Boots the engine with the real content and steps it by hand at a fixed rate, so tests measure
 * time in frames and not by the wall clock. Stored values are written before the scene loads,
 * because the game may read them as it starts.
 */
#pragma once
// A booted game on the real content: the game scene with Manager, headless, 60 frames a second.
#include <functional>

#include "app/wiring.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/core/manager.h"

namespace menutest {

class Game {
  public:
    explicit Game(const std::function<void(engine::PrefStore&)>& before = {}) : e({CP_CONTENT_DIR, {}}) {
        app::registerEverything(e);
        e.clock().setFromIso("2026-03-01T18:00:00+01:00");
        if (before) before(e.prefs());
        e.loadScene(1);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.step(1.0 / 60.0);
    }
    // Rounds to the nearest whole frame, so 0.1 s is 6 frames and 4.8 s is 288.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    template <class T>
    T* find() {
        return e.findObjectOfType<T>();
    }
    template <class T>
    T* current() {
        return dynamic_cast<T*>(game::Manager::currentScreen().get());
    }
    int pref(const char* key) { return e.prefs().getInt(key, 0); }

    engine::Engine e;
};

}  // namespace menutest
