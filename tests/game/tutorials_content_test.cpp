// The menu walk-through as the screens carry it, in a booted game on a fresh store: on each
// screen a first-time player sees, the fader leaves exactly one usable button in front of it
// (the one the walk-through names, bound to the screen's way forward) and covers every other.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/content.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/popup_screen.h"
#include "game/screens/tutorials.h"
#include "menu_fixture.h"

namespace {

std::string reached(engine::Engine& eng, engine::Vec2 p) {
    const engine::UiSystem::Hit hit = eng.service<engine::UiSystem>().raycast(p);
    if (!hit) return "nothing";
    const engine::Component* c = engine::UiSystem::pressHandlerOf(hit.object);
    return c ? c->gameObject().name() : hit.object->name();
}

TEST(MenuWalkThroughContent, EachScreenLeavesOnlyItsWayForwardUsable) {
    struct Case {
        const char* screen;
        const char* op;                 // what the highlighted button calls
        std::set<std::string> besides;  // usable buttons that stand above the fader on purpose
    };
    const Case cases[] = {
        {"templates/screens/main_menu.json", "GoToModeSelection", {}},
        {"templates/screens/mode_select.json", "GoToLevelSelection", {}},
        // The page arrows lie on the scroll view's edge, so they stand above it.
        {"templates/screens/level_selection.json", "LevelControler", {"NextPage", "PreviousPage"}},
        {"templates/screens/chinock_level_selection.json",
         "ChinockModeController",
         {"NextPage", "PreviousPage"}},
        {"templates/screens/garage.json", "SelectCar", {}},
    };
    menutest::Game g([](engine::PrefStore& p) { p.setInt("policy", 1); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::string error;
        auto t = g.e.content().loadTemplate(c.screen, error);
        ASSERT_TRUE(t) << error;
        game::Manager::HideScreen(game::Manager::currentScreen());
        game::Manager::ShowScreen(game::TemplateRef(t, c.screen));
        g.seconds(2.6);  // the main menu's shutter and slide-in are over
        ASSERT_TRUE(game::Manager::currentScreen());
        engine::GameObject& screen = game::Manager::currentScreen().get()->gameObject();
        auto* walk = screen.getComponentInChildren<game::Tutorials>();
        ASSERT_NE(walk, nullptr);
        ASSERT_EQ(walk->btns.size(), 1u);
        engine::Button* highlighted = walk->btns[0].get();
        ASSERT_NE(highlighted, nullptr);
        ASSERT_FALSE(highlighted->onClick.empty());
        EXPECT_EQ(highlighted->onClick[0].op, c.op);
        ASSERT_TRUE(walk->Fader.get() && walk->Hand.get());
        EXPECT_TRUE(walk->Fader.get()->activeInHierarchy());
        EXPECT_TRUE(walk->Hand.get()->activeInHierarchy());
        EXPECT_FALSE(walk->Text.get()->text.empty());

        auto& ui = g.e.service<engine::UiSystem>();
        ui.updateLayout();
        const engine::Vec2 size = ui.screenSize();
        int checked = 0;
        for (engine::Button* b : screen.getComponentsInChildren<engine::Button>()) {
            const engine::Vec2 p =
                ui.toScreen(b->gameObject().getComponent<engine::RectTransform>()->worldRect()).center();
            if (p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) continue;
            const std::string& name = b->gameObject().name();
            // Locked level tiles are shown but do nothing.
            if (!b->isInteractable() || c.besides.contains(name)) continue;
            EXPECT_EQ(reached(g.e, p), b == highlighted ? name : "TutorialFader") << name;
            ++checked;
        }
        EXPECT_GE(checked, 2) << "the highlighted button and at least one it covers";
    }
}

}  // namespace
