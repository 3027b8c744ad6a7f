// Level selection: the lock display, the stored keys and the paged scrollers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/core/progress_keys.h"
#include "game/screens/garage_handler.h"
#include "game/screens/level_selection_handler.h"
#include "game/screens/swipe.h"
#include "tests/game/menu_fixture.h"

namespace {

using game::LevelSelectionHandler;

// For keys 0 to 9 the key itself is the highest open index, so open is unlock + 1. Key 10 is past
// the last button: all ten are open and no index matches, hence cleared is -1.
struct LockCase {
    int unlock;
    int open;     // levels 0..open-1 are open
    int cleared;  // the level shown with the "Cleared" sprite, or -1
};

class LevelLocks : public ::testing::TestWithParam<LockCase> {};

// With key 4, buttons 0 to 3 show "Clear", 4 shows "Cleared" and 5 to 9 show "Locked". A locked
// level also hides its number, so sprite, number and interactable flag must change together.
TEST_P(LevelLocks, OpenUpToTheUnlockKeyWithTheRightSprites) {
    const LockCase c = GetParam();
    menutest::Game g([&](engine::PrefStore& p) { p.setInt(game::keys::LevelUnlock, c.unlock); });
    game::Manager::StartLevelSelection(0);
    g.frames(2);
    auto* s = g.current<LevelSelectionHandler>();
    ASSERT_NE(s, nullptr);
    for (int b = 0; b < 10; ++b) {
        SCOPED_TRACE("level index " + std::to_string(b));
        engine::Button* btn = s->Levels[static_cast<std::size_t>(b)].get();
        engine::Text* num = s->LevelNumber[static_cast<std::size_t>(b)].get();
        const bool open = b < c.open;
        EXPECT_EQ(btn->interactable, open);
        EXPECT_EQ(num->gameObject().activeSelf(), open);
        const std::string sprite = dynamic_cast<engine::Image*>(btn->graphic())->spriteName();
        EXPECT_EQ(sprite, !open ? "Locked" : b == c.cleared ? "Cleared" : "Clear");
    }
    // Opening the screen writes this key without a press; for key 10 it stores 10 although the
    // last button is index 9.
    EXPECT_EQ(g.pref(game::keys::LevelNumber), c.unlock) << "the highest open level becomes the stored level";
}

INSTANTIATE_TEST_SUITE_P(UnlockKeys, LevelLocks,
                         ::testing::Values(LockCase{0, 1, 0}, LockCase{4, 5, 4}, LockCase{9, 10, 9},
                                           LockCase{10, 10, -1}));

// stored tells whether the handler accepts index; when it does not, the key keeps the value it had
// before the press.
struct LimitCase {
    int mode;
    int index;
    bool stored;
};

class LevelKeyLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LevelKeyLimits, StoreUpToTheModesLargestIndex) {
    const LimitCase c = GetParam();
    // Ground and Chinook modes keep separate level and unlock keys, so both lookups have to switch
    // on the mode together.
    const char* key = c.mode == 0 ? game::keys::LevelNumber : game::keys::LevelNumb;
    menutest::Game g([&](engine::PrefStore& p) {
        p.setInt(c.mode == 0 ? game::keys::LevelUnlock : game::keys::LevelUnloc, 3);
    });
    game::Manager::StartLevelSelection(c.mode);
    g.frames(2);
    auto* s = g.current<LevelSelectionHandler>();
    ASSERT_NE(s, nullptr);
    // The screen has already stored 3 from the unlock key, so a 3 after the press proves that a
    // refused index wrote nothing.
    ASSERT_EQ(g.pref(key), 3);
    if (c.mode == 0)
        s->LevelControler(c.index);
    else
        s->ChinockModeController(c.index);
    g.frames(2);
    EXPECT_EQ(g.pref(key), c.stored ? c.index : 3);
    EXPECT_NE(g.current<game::GarageHandler>(), nullptr) << "the garage opens either way";
}

// Ground mode takes index 10 and refuses 11, while Chinook mode stops one earlier, taking 9 and
// refusing 10.
INSTANTIATE_TEST_SUITE_P(Modes, LevelKeyLimits,
                         ::testing::Values(LimitCase{0, 10, true}, LimitCase{0, 11, false},
                                           LimitCase{1, 9, true}, LimitCase{1, 10, false}));

// owners lists the page indexes whose window contains scroll; an empty list means the value lies
// on a border or there is no usable page.
struct SnapCase {
    int pages;
    float scroll;
    std::vector<int> owners;
};

class SwipeWindows : public ::testing::TestWithParam<SnapCase> {};

// Two pages meet at 0.5. The window test is strict, so 0.49 belongs to page 0, 0.51 to page 1 and
// 0.5 to neither.
TEST_P(SwipeWindows, OnlyTheStrictWindowOwnsAScrollValue) {
    const SnapCase c = GetParam();
    float d = 0;
    const auto pos = game::pagePositions(c.pages, d);
    EXPECT_EQ(game::pagesAround(pos, d, c.scroll), c.owners);
}

INSTANTIATE_TEST_SUITE_P(Pages, SwipeWindows,
                         ::testing::Values(SnapCase{2, 0.f, {0}}, SnapCase{2, 0.49f, {0}},
                                           SnapCase{2, 0.5f, {}}, SnapCase{2, 0.51f, {1}},
                                           SnapCase{2, 1.f, {1}}, SnapCase{1, 0.f, {}}, SnapCase{1, 0.5f, {}},
                                           SnapCase{0, 0.f, {}}));

// Comparisons with NaN are false, so a lone page owns no scroll value at all, which is why the
// one-page cases above expect an empty list.
TEST(SwipeWindows, OnePageHasAnInfiniteStepAndNoPosition) {
    float d = 0;
    const auto pos = game::pagePositions(1, d);
    EXPECT_TRUE(std::isinf(d));
    ASSERT_EQ(pos.size(), 1u);
    EXPECT_TRUE(std::isnan(pos[0]));
}

// The scroll bar glides a tenth of the way to the page it settles on, each frame.
TEST(SwipeWindows, TheBarGlidesToTheOwningPageOnceReleased) {
    menutest::Game g([](engine::PrefStore& p) { p.setInt(game::keys::LevelUnlock, 9); });
    game::Manager::StartLevelSelection(0);
    g.frames(2);
    auto* sw = g.find<game::swipe>();
    ASSERT_NE(sw, nullptr);
    auto* bar = sw->scrollbar->getComponent<engine::Scrollbar>();
    // The field and the bar are set to the same value, so both agree on where the drag ended. 0.8
    // lies in the window of the page at 1.
    sw->scroll_pos = 0.8f;
    bar->setValue(0.8f);
    g.seconds(2);
    // The gap of 0.2 shrinks to nine tenths each frame and falls below 0.001 after 51 frames.
    EXPECT_NEAR(bar->value, 1.f, 1e-3);
    sw->scroll_pos = 0.5f;  // on the border: no page owns it, nothing moves
    bar->setValue(0.5f);
    g.frames(30);
    EXPECT_FLOAT_EQ(bar->value, 0.5f);
}

}  // namespace
