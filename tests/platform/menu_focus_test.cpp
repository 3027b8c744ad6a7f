/*
 * Drives menu focus with simulated keys and controller buttons, then checks where it lands, when
 * its highlight shows and what gets pressed. Each press passes through the input queue, a frame
 * and focus.update(), once for down and once for up. Buttons count their clicks in local ints, so
 * a double press would show as well as a missing one.
 */
#ifdef CP_HAVE_SDL
#include "platform/sdl/menu_focus.h"

#include "engine/ui_fixture.h"

namespace {

using namespace uitest;

class MenuFocusTest : public UiFixture {
protected:
    // Presses and releases a key over two frames, running the focus after each.
    void key(const char* name) {
        input().queueKey(name, true);
        frame();
        focus.update();
        input().queueKey(name, false);
        frame();
        focus.update();
    }
    std::string focusedName() const { return focus.focused() ? focus.focused()->gameObject().name() : "none"; }

    // The test framework builds a new fixture for each test, so each starts with no focus shown.
    platform::MenuFocus focus{eng};
};

TEST_F(MenuFocusTest, ArrowsMoveBetweenUsableControlsAndReturnPressesTheFocusedOne) {
    GameObject& menu = canvas("Menu");
    int a = 0, b = 0, locked = 0, c = 0, below = 0;
    button(menu, "A", {-300, 0}, {200, 80}, a);
    button(menu, "B", {0, 0}, {200, 80}, b);
    button(menu, "Locked", {300, 0}, {200, 80}, locked).interactable = false;
    button(menu, "C", {600, 0}, {200, 80}, c);
    button(menu, "Below", {0, -200}, {200, 80}, below);
    frame();

    focus.update();
    EXPECT_FALSE(focus.highlight()) << "no focus shows before a navigation key";
    key("Right");  // the first key only shows the focus
    EXPECT_EQ(focusedName(), "A");
    ASSERT_TRUE(focus.highlight());
    // The layout's origin is the middle of a 1920 px wide screen, so A at x -300 has its centre at
    // 660.
    EXPECT_NEAR(focus.highlight()->center().x, 960 - 300, 1);

    key("Right");
    EXPECT_EQ(focusedName(), "B");
    key("Right");
    EXPECT_EQ(focusedName(), "C") << "a locked control is skipped";
    key("Right");
    EXPECT_EQ(focusedName(), "C") << "nothing further right: the focus stays";
    // Left crosses the locked control again, from C at 600 back to B at 0, which stands straight
    // above Below.
    key("Left");
    key("Down");
    EXPECT_EQ(focusedName(), "Below");
    key("Return");
    EXPECT_EQ(below, 1);
    EXPECT_EQ(a + b + c + locked, 0);

    // Using the pointer hides the focus again.
    tap({10, 10});
    focus.update();
    EXPECT_FALSE(focus.highlight());
}

TEST_F(MenuFocusTest, OnlyTheTopmostSurfaceIsNavigatedAndAGoneControlHandsOverTheFocus) {
    int under = 0, top = 0;
    GameObject& back = canvas("Back", 0);
    button(back, "Under", {0, 0}, {200, 80}, under);
    // Both buttons sit near the middle; the canvas order, 5 over 0, decides that the first key
    // shows Ok and not Under.
    GameObject& dialog = canvas("Dialog", 5);
    Button& ok = button(dialog, "Ok", {0, -100}, {200, 80}, top);
    frame();
    key("Down");
    EXPECT_EQ(focusedName(), "Ok");

    // The dialog closes: the focus moves to what is left.
    eng.destroy(dialog);
    frame();
    focus.update();
    EXPECT_EQ(focusedName(), "Under");
    // No arrow key comes first: the handed-over focus must be able to press at once.
    key("Return");
    EXPECT_EQ(under, 1);
    (void)ok;
}

TEST_F(MenuFocusTest, ControllerDpadAndAButtonNavigate) {
    GameObject& menu = canvas("Menu");
    int a = 0, b = 0;
    button(menu, "A", {0, 100}, {200, 80}, a);
    button(menu, "B", {0, -100}, {200, 80}, b);
    input().queueGamepadConnected(true);
    frame();
    auto pad = [&](int button) {
        input().queueGamepadButton(button, true);
        frame();
        focus.update();
        input().queueGamepadButton(button, false);
        frame();
        focus.update();
    };
    // The first press shows the focus on A, the second moves it to B.
    pad(platform::PadDown);
    pad(platform::PadDown);
    EXPECT_EQ(focusedName(), "B");
    pad(platform::PadA);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
}

}  // namespace
#endif
