#pragma once
// Boots Manager in a fresh engine over the small content folder tests/data/game: every screen
// is a ProbeScreen named after its role ("MainMenu(Clone)", ...), the play screens are the real
// ones, and the configuration can be changed in code before boot.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/core/global_info.h"
#include "game/core/manager.h"
#include "game/core/popup_screen.h"

namespace gametest {

// A screen that counts what Manager and the play screens call on it.
class ProbeScreen : public game::PopupScreen {
  public:
    int hides = 0;
    int shows = 0;
    void OnHide() override { ++hides; }
    void OnShow() override { ++shows; }
};

class CoreFixture : public ::testing::Test {
  protected:
    CoreFixture() : eng({CP_TEST_DATA "/game", ""}) {
        app::registerEverything(eng);
        eng.types().add<ProbeScreen>("ProbeScreen");
        std::string error;
        auto loaded = eng.content().loadAs<game::GlobalInfo>("config.json", error);
        EXPECT_TRUE(loaded) << error;
        if (loaded) cfg = *loaded;
    }

    // Creates the game scene's Manager with `cfg` (its creation runs the boot).
    void boot() {
        engine::GameObject& o = eng.createObject("GameManager");
        o.setActive(false);
        auto& m = o.addComponent<game::Manager>();
        m.Manager_Config =
            engine::Asset<game::GlobalInfo>(std::make_shared<game::GlobalInfo>(cfg), "config.json");
        o.setActive(true);
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) eng.step(1.0 / 60);
    }
    engine::PrefStore& prefs() { return eng.prefs(); }
    bool loggedError(const std::string& text) { return eng.log().contains(text, engine::LogLevel::Error); }
    game::TemplateRef screenTemplate(const std::string& name) {
        std::string error;
        auto t = eng.content().loadTemplate("screens/" + name + ".json", error);
        return game::TemplateRef(t, "screens/" + name + ".json");
    }

    // Name of a live screen or object ("none" otherwise), as a test reads it.
    static std::string nameOf(const engine::GameObject* o) {
        return o && !o->destroyPending() ? o->name() : "none";
    }
    static std::string current() {
        game::PopupScreen* s = game::Manager::currentScreen().get();
        return s ? nameOf(&s->gameObject()) : "none";
    }
    template <class T>
    static bool gone(const engine::Ref<T>& r) {
        T* t = r.get();
        if (!t) return true;
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return t->destroyPending();
        else
            return t->destroyPending() || t->gameObject().destroyPending();
    }

    engine::Engine eng;
    game::GlobalInfo cfg;
};

}  // namespace gametest
