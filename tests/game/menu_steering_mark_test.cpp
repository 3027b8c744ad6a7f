// The settings screen marks the stored steering mode, and the mark follows a new choice.
#include <gtest/gtest.h>

#include "game/core/progress_keys.h"
#include "game/screens/settings.h"
#include "tests/game/menu_fixture.h"

namespace {

TEST(SteeringMark, ShowsTheStoredModeAndFollowsAChoice) {
    menutest::Game g([](engine::PrefStore& p) { p.setInt(game::keys::Controls, 1); });
    game::Manager::StartSettings();
    g.frames(3);
    auto* settings = g.find<game::Settings>();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->steeringMarks.size(), 3u);
    auto shown = [&] {
        std::string s;
        for (const auto& m : settings->steeringMarks) s += m && m->activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "010");
    settings->SetMobileController(2);
    EXPECT_EQ(shown(), "001");
    settings->SetMobileController(7);  // no such mode: nothing changes
    EXPECT_EQ(shown(), "001");
    EXPECT_EQ(g.pref(game::keys::Controls), 2);
}

}  // namespace
