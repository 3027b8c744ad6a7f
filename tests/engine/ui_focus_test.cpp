/*
 * Drives menus by keyboard and gamepad and checks which control holds the focus, whether the focus
 * is shown and which button gets pressed. Input is queued, then a frame is stepped, and the focus
 * service acts on it during that frame; the tests read the result from the service and from click
 * counters. Unless a button takes keys at once, the first navigation key just shows the focus, so
 * many key sequences here have one press more than the moves they make. After a surface or panel
 * opens or closes, a frame has to run before the focus is checked.
 */
#include "engine/ui/menu_focus.h"
#include "engine/ui_fixture.h"

namespace {

using namespace uitest;

// Adds the event system and the focus service to the plain UI fixture, with helpers that send
// whole key presses.
class MenuFocusTest : public UiFixture {
  protected:
    MenuFocusTest() {
        dispatcher();
        // Called for its effect, with the result dropped: the service is in place before the first
        // frame, even in a test that has not called focus() yet.
        eng.service<MenuFocus>();
    }
    MenuFocus& focus() { return eng.service<MenuFocus>(); }
    // Presses and releases a key over two frames.
    void key(const char* name) {
        input().queueKey(name, true);
        frame();
        input().queueKey(name, false);
        frame();
    }
    // The gamepad counterpart of key(). Tests that use it first queue a connected gamepad.
    void pad(int button) {
        input().queueGamepadButton(button, true);
        frame();
        input().queueGamepadButton(button, false);
        frame();
    }
    // Gives "none" when nothing is focused, so a failed comparison prints a readable name instead
    // of following a null pointer.
    std::string focusedName() { return focus().focused() ? focus().focused()->gameObject().name() : "none"; }
};

// Four buttons stand in a row 300 pixels apart, the third locked, with one more beneath the
// second. Each has its own counter, so a press that lands on the wrong one is noticed.
TEST_F(MenuFocusTest, ArrowsMoveBetweenUsableControlsAndReturnPressesTheFocusedOne) {
    GameObject& menu = canvas("Menu");
    int a = 0, b = 0, locked = 0, c = 0, below = 0;
    button(menu, "A", {-300, 0}, {200, 80}, a);
    button(menu, "B", {0, 0}, {200, 80}, b);
    button(menu, "Locked", {300, 0}, {200, 80}, locked).interactable = false;
    button(menu, "C", {600, 0}, {200, 80}, c);
    button(menu, "Below", {0, -200}, {200, 80}, below);
    frame();

    EXPECT_FALSE(focus().highlight()) << "no focus shows before a navigation key";
    key("Right");  // the first key only shows the focus
    EXPECT_EQ(focusedName(), "A");
    ASSERT_TRUE(focus().highlight());
    // The highlight is in screen pixels, so A's offset of -300 from the centre becomes x = 660.
    EXPECT_NEAR(focus().highlight()->center().x, 960 - 300, 1);

    key("Right");
    EXPECT_EQ(focusedName(), "B");
    key("Right");
    EXPECT_EQ(focusedName(), "C") << "a locked control is skipped";
    key("Right");
    EXPECT_EQ(focusedName(), "C") << "nothing further right: the focus stays";
    // Left passes the locked button again and returns to B, which has Below straight under it.
    key("Left");
    key("Down");
    EXPECT_EQ(focusedName(), "Below");
    key("Return");
    EXPECT_EQ(below, 1);
    // Moving the focus across the controls must not press them.
    EXPECT_EQ(a + b + c + locked, 0);

    // Using the pointer hides the focus again.
    tap({10, 10});
    EXPECT_FALSE(focus().highlight());
}

TEST_F(MenuFocusTest, OnlyTheTopmostSurfaceIsNavigatedAndAGoneControlHandsOverTheFocus) {
    int under = 0, top = 0;
    GameObject& back = canvas("Back", 0);
    button(back, "Under", {0, 0}, {200, 80}, under);
    GameObject& dialog = canvas("Dialog", 5);
    button(dialog, "Ok", {0, -100}, {200, 80}, top);
    frame();
    // Under was made first, but the dialog's higher sort order wins, so the first key shows the
    // focus on Ok.
    key("Down");
    EXPECT_EQ(focusedName(), "Ok");

    // The dialog closes: the focus moves to what is left.
    eng.destroy(dialog);
    // Two frames: the destroyed dialog is taken out at the end of the first, so the second is the
    // first one to run without it.
    frame();
    frame();
    EXPECT_EQ(focusedName(), "Under");
    // The focus was already showing when it moved over, so Return presses at once.
    key("Return");
    EXPECT_EQ(under, 1);
}

// A panel on the same surface as the screen: its dimmer covers the screen's buttons, so the
// focus stays inside it, starts on its primary button and comes back to the opener after.
TEST_F(MenuFocusTest, AnOpenPanelHoldsTheFocusAndHandsItBackWhenItCloses) {
    GameObject& menu = canvas("Menu");
    int play = 0, exit = 0, stay = 0, quit = 0;
    button(menu, "Play", {0, 200}, {300, 80}, play);
    Button& exitButton = button(menu, "Exit", {0, 0}, {300, 80}, exit);
    // Made after the two menu buttons, so it lies over them, and its image fills the whole screen.
    GameObject& panel = image(menu, "Panel", {0, 0}, {1920, 1080}).gameObject();
    Button& stayButton = button(panel, "Stay", {-200, -300}, {300, 80}, stay);
    // Makes this the button that Escape presses, wherever the focus is.
    stayButton.pressedByBack = true;
    // Marked to take the focus first, although Stay was made before it and stands further left.
    button(panel, "Quit", {200, -300}, {300, 80}, quit).focusFirst = true;
    exitButton.clicked.add([&panel] { panel.setActive(true); });
    stayButton.clicked.add([&panel] { panel.setActive(false); });
    panel.setActive(false);
    frame();

    // The first Down shows the focus and the second moves it on to Exit.
    key("Down");
    key("Down");
    EXPECT_EQ(focusedName(), "Exit");
    key("Return");
    ASSERT_TRUE(panel.activeSelf());
    // The panel became active while Return was being handled; this frame lets the focus move into
    // it.
    frame();
    EXPECT_EQ(focusedName(), "Quit") << "the panel's primary button takes the focus";
    // From Quit, neither Up finds a target inside the panel, Left goes to Stay, and Down finds
    // nothing. Play and Exit lie above but are covered.
    for (const char* k : {"Up", "Up", "Left", "Down"}) key(k);
    EXPECT_EQ(focusedName(), "Stay") << "arrows never leave the panel";
    // Puts the focus back on Quit, so that Escape has to press Stay without its being focused. The
    // zero count for Quit then shows that the focused button was left alone.
    key("Right");
    key("Escape");
    EXPECT_FALSE(panel.activeSelf()) << "Escape presses the panel's close button";
    EXPECT_EQ(quit, 0);
    frame();
    EXPECT_EQ(focusedName(), "Exit") << "the focus returns to the button that opened the panel";
    EXPECT_EQ(play, 0);
}

// Six tiles, 300 apart, lie in content 1800 wide behind a view of 600, which leaves 1200 of
// travel. Two tiles fit in the view at a time; the others have to be scrolled to.
TEST_F(MenuFocusTest, MovingOntoAControlScrolledOutOfViewScrollsItsViewToIt) {
    GameObject& menu = canvas("Menu");
    GameObject& view = image(menu, "View", {0, 0}, {600, 200}).gameObject();
    view.addComponent<RectMask>();
    GameObject& content = rect(view, "Content", {0, 0}, {1800, 200});
    auto& crt = *content.getComponent<RectTransform>();
    // Anchor and pivot both sit on the left edge, so position 0 lines up the left edges of content
    // and view, the scroll position 0.
    crt.anchorMin = crt.anchorMax = {0.f, 0.5f};
    crt.pivot = {0.f, 0.5f};
    crt.anchoredPosition = {0.f, 0.f};
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.content = Ref<RectTransform>(&crt);
    scroll.vertical = false;
    int clicks[6] = {};
    for (int i = 0; i < 6; ++i) {
        Button& b = button(content, "Tile" + std::to_string(i), {0, 0}, {200, 150}, clicks[i]);
        auto& rt = *b.gameObject().getComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.f, 0.5f};
        rt.anchoredPosition = {150.f + 300.f * static_cast<float>(i), 0.f};
    }
    int outside = 0;
    // A rival outside the scroll view: it is visible and also lies to the right of Tile0, yet
    // Right must prefer the next tile in the row.
    button(menu, "Below", {0, -300}, {200, 80}, outside);
    frame();

    key("Right");
    EXPECT_EQ(focusedName(), "Tile0");
    for (int i = 0; i < 4; ++i) key("Right");
    EXPECT_EQ(focusedName(), "Tile4") << "tiles beyond the view are reached";
    // Tile4 has its centre at 150 + 4 * 300 = 1350. Centring it puts the view's left edge at 1350
    // - 300 = 1050, and 1050 / 1200 = 0.875.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.875f, 0.01f) << "the view centres the focused tile";
    ASSERT_TRUE(focus().highlight());
    EXPECT_NEAR(focus().highlight()->width(), 200.f, 1.f) << "the tile is wholly in view";
    key("Return");
    EXPECT_EQ(clicks[4], 1);
    key("Right");
    // Centring Tile5 would need 1650 - 300 = 1350, more than the 1200 available, so the position
    // stops at 1. Tile0 is held at 0 in the same way below.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1.f, 0.01f);
    for (int i = 0; i < 5; ++i) key("Left");
    EXPECT_EQ(focusedName(), "Tile0");
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.f, 0.01f);
}

TEST_F(MenuFocusTest, ControllerDpadAButtonAndBWithoutABackButton) {
    GameObject& menu = canvas("Menu");
    int a = 0, b = 0, backs = 0;
    button(menu, "A", {0, 100}, {200, 80}, a);
    button(menu, "B", {0, -100}, {200, 80}, b);
    // The fallback for a back press that no button claims; neither button here is marked for it.
    focus().onBack = [&backs] { ++backs; };
    input().queueGamepadConnected(true);
    frame();
    // The first press shows the focus and the second moves it from A to B.
    pad(PadDown);
    pad(PadDown);
    EXPECT_EQ(focusedName(), "B");
    pad(PadA);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    pad(PadB);
    EXPECT_EQ(backs, 1) << "no control answers B: the game's back action runs";
}

// An ad banner over the menus: its surface is topmost, but only the pointer opens it, so the
// keys work the menu below as if it were not there.
TEST_F(MenuFocusTest, APointerOnlyControlIsLeftOutOfTheFocusOrder) {
    GameObject& menu = canvas("Menu");
    int play = 0, back = 0, ad = 0;
    button(menu, "Play", {0, 0}, {300, 80}, play).focusFirst = true;
    button(menu, "Back", {-700, 350}, {200, 80}, back).pressedByBack = true;
    GameObject& banner = canvas("Banner", 50);
    button(banner, "Ad", {0, 480}, {640, 100}, ad).pointerOnly = true;
    input().queueGamepadConnected(true);
    frame();
    // Shows the focus, which must land on Play although the banner's surface is on top.
    key("Up");
    EXPECT_EQ(focusedName(), "Play");
    key("Return");
    pad(PadA);
    // One press came from Return and one from the pad's A.
    EXPECT_EQ(play, 2);
    for (const char* k : {"Up", "Up", "Right", "Right"}) key(k);
    EXPECT_NE(focusedName(), "Ad") << "no arrow leads onto the banner";
    key("Escape");
    pad(PadB);
    EXPECT_EQ(back, 2) << "Escape and B reach the back button under the banner";
    EXPECT_EQ(ad, 0);
    // The banner's centre is 480 above the middle of the screen, and 540 - 480 = 60 in screen
    // coordinates, where y runs down.
    tap({960, 60});
    EXPECT_EQ(ad, 1) << "the pointer still opens it";
}

// A cutscene's skip button and a question's answers: the first Return or A presses, the first
// arrow moves, with no key spent on showing the focus.
TEST_F(MenuFocusTest, APromptTakesTheFirstKey) {
    // Each row opens a new three-answer prompt while no focus shows, sends its keys and expects
    // exactly one answer to be pressed.
    input().queueGamepadConnected(true);
    struct Row {
        const char* what;
        std::vector<const char*> keys;  // "A" for the pad's A
        int pressed;                    // which answer, -1 none
    };
    const Row rows[] = {
        {"Return", {"Return"}, 0},
        {"A", {"A"}, 0},
        {"arrow then Return", {"Right", "Return"}, 1},
        {"two arrows then A", {"Right", "Right", "A"}, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tap({10, 10});  // the pointer was used last: no focus shows
        GameObject& panel = canvas("Question", 10);
        int clicks[3] = {};
        for (int i = 0; i < 3; ++i) {
            Button& b =
                button(panel, "Answer" + std::to_string(i), {-400.f + 400.f * i, 0}, {300, 100}, clicks[i]);
            // Lets the first key act instead of being spent on showing the focus. In the third row
            // a single Right therefore already reaches answer 1.
            b.keysAtOnce = true;
            b.focusFirst = i == 0;
        }
        frame();
        for (const char* k : r.keys) std::string(k) == "A" ? pad(PadA) : key(k);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(clicks[i], i == r.pressed ? 1 : 0) << i;
        // The buttons hold references into this row's click array, so the prompt has to be gone
        // before the array goes out of scope.
        eng.destroy(panel);
        frame();
    }
}

// The button is marked for the back key, yet Escape goes to the game's own back action: while
// menus are inactive, no control is pressed.
TEST_F(MenuFocusTest, WhileTheGameHoldsTheKeysOnlyEscapeReachesIt) {
    GameObject& menu = canvas("Menu");
    int pedal = 0, backs = 0;
    Button& b = button(menu, "Pedal", {0, 0}, {200, 80}, pedal);
    b.pressedByBack = true;
    focus().menusActive = [] { return false; };
    focus().onBack = [&backs] { ++backs; };
    frame();
    for (const char* k : {"Down", "Return", "Return", "Escape"}) key(k);
    EXPECT_EQ(pedal, 0);
    EXPECT_EQ(backs, 1);
    // The Down key must not have brought up the focus either.
    EXPECT_FALSE(focus().highlight());
}

}  // namespace
