// Which control a tap reaches: opacity groups, locked controls, drawing order, scroll views,
// zero scales.
#include <cmath>

#include "ui_fixture.h"

namespace uitest {

using HitTest = UiFixture;

// Opacity and input are separate: a group at zero alpha still lets its button take the click.
TEST_F(HitTest, InvisibleButInteractableGroupStillPassesClicks) {
    dispatcher();
    GameObject& c = canvas("Root");
    GameObject& outer = rect(c, "Outer", {0, 0}, {1920, 1080});
    outer.addComponent<CanvasGroup>().alpha = 0.f;  // hidden screens stay interactable
    int clicks = 0;
    button(outer, "Play", {0, 0}, {200, 100}, clicks);
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
    // Nothing of it is drawn.
    ASSERT_EQ(ui().drawLists().size(), 1u);
    // The surface still has its draw list, but the list is empty because elements with no opacity
    // are left out.
    EXPECT_TRUE(ui().drawLists()[0].items.empty());
}

// Top lies over Lower, and each row changes one setting on the way from the tap to Top. The two
// counts tell apart a tap that was taken, one that was swallowed and one that passed through.
TEST_F(HitTest, LockedControlsAndGroupsFollowTheUsualRules) {
    struct Case {
        const char* name;
        bool buttonInteractable, groupInteractable, groupBlocks;
        int topClicks, lowerClicks;
    };
    // Being locked and not blocking are different things: a locked control or group uses up the
    // tap without a click, while a group that does not block is passed over, so Lower gets it.
    const Case cases[] = {
        {"all on: the top button", true, true, true, 1, 0},
        {"locked button: inert, and it still blocks", false, true, true, 0, 0},
        {"locked group: inert, and it still blocks", true, false, true, 0, 0},
        {"group not blocking: the tap goes through", true, true, false, 0, 1},
    };
    dispatcher();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new canvas for each row, while the one dispatcher made before the loop serves them
        // all.
        GameObject& c = canvas("Root");
        int lower = 0, top = 0;
        button(c, "Lower", {0, 0}, {400, 400}, lower);
        GameObject& panel = rect(c, "Panel", {0, 0}, {400, 400});
        auto& g = panel.addComponent<CanvasGroup>();
        g.interactable = k.groupInteractable;
        g.blocksRaycasts = k.groupBlocks;
        button(panel, "Top", {0, 0}, {200, 200}, top).interactable = k.buttonInteractable;
        tap(kCentre);
        EXPECT_EQ(top, k.topClicks);
        EXPECT_EQ(lower, k.lowerClicks);
        // Destroying takes effect at the end of a frame. Without the step, the old buttons could
        // still cover the centre in the next row, with references to counters that no longer
        // exist.
        eng.destroy(c);
        frame();
    }
}

// Needs no dispatcher: the tint follows from the locked state alone, without pointer input.
// Neither an image colour nor a group opacity is set, so the drawn colour can be compared with the
// tint directly.
TEST_F(HitTest, LockedButtonDrawsInItsDisabledTint) {
    GameObject& c = canvas("Root");
    int clicks = 0;
    Button& b = button(c, "Level", {0, 0}, {100, 100}, clicks);
    b.interactable = false;
    frame();
    ASSERT_EQ(ui().drawLists()[0].items.size(), 1u);
    const Color got = ui().drawLists()[0].items[0].color;
    EXPECT_FLOAT_EQ(got.a, b.disabledColor.a);
    EXPECT_FLOAT_EQ(got.r, b.disabledColor.r);
}

// Within a canvas the later sibling is on top; between canvases the sort order decides, whatever
// the order of creation. Each tap goes to the same point, and the counter that rises shows which
// button was on top.
TEST_F(HitTest, SiblingOrderThenSortOrderDecideTheTopmost) {
    dispatcher();
    GameObject& high = canvas("Overlay", 10);  // made first, drawn last
    GameObject& low = canvas("Root", 0);
    int a = 0, b = 0, over = 0;
    Button& first = button(low, "A", {0, 0}, {200, 200}, a);
    button(low, "B", {0, 0}, {200, 200}, b);
    tap(kCentre);
    EXPECT_EQ(b, 1) << "the later sibling is drawn over the earlier one";
    // Raises A above B, so the same tap now reaches A.
    first.gameObject().setAsLastSibling();
    tap(kCentre);
    EXPECT_EQ(a, 1);
    button(high, "Ad", {0, 0}, {50, 50}, over);
    tap(kCentre);
    EXPECT_EQ(over, 1);
    // Still the two clicks from before: the overlay's button took the third tap alone.
    EXPECT_EQ(a + b, 2);
    // A surface without a hit tester neither takes nor blocks hits.
    high.getComponent<GraphicRaycaster>()->setEnabled(false);
    // The overlay's button still covers the centre, but with its raycaster off the tap falls to A,
    // now the last sibling.
    tap(kCentre);
    EXPECT_EQ(a, 2);
}

// A click needs press and release on the same control, however many frames lie between them.
TEST_F(HitTest, ReleaseElsewhereOrADragDoesNotClick) {
    dispatcher();
    GameObject& c = canvas("Root");
    int clicks = 0;
    button(c, "Play", {0, 0}, {200, 200}, clicks);
    input().queuePointer(PointerAction::Down, kCentre);
    frame();
    input().queuePointer(PointerAction::Up, {10, 10});
    frame();
    EXPECT_EQ(clicks, 0);
    // Press in one frame, release in a later one: a click.
    input().queuePointer(PointerAction::Down, kCentre);
    frame();
    // An extra frame without input: the press has to be remembered while nothing happens.
    frame();
    input().queuePointer(PointerAction::Up, kCentre);
    frame();
    EXPECT_EQ(clicks, 1);
}

// The content hangs from the view's top and is 1000 tall, so its centre is 400 below the view's
// centre. A child at offset 400 is thus in the middle of the view, and one at 240 is centred 160
// below it.
TEST_F(HitTest, ScrollViewClipsItsContentForHitsAndDrawing) {
    dispatcher();
    GameObject& c = canvas("Root");
    int behind = 0, visible = 0, clipped = 0;
    // Reaches 500 pixels from the centre each way, so it lies under the view as well as under the
    // clipped button's place.
    button(c, "Behind", {0, 0}, {1000, 1000}, behind);
    GameObject& view = rect(c, "Scroll", {0, 0}, {200, 200});
    view.addComponent<Image>();
    auto& sr = view.addComponent<ScrollRect>();
    GameObject& content = rect(view, "Content", {0, 0}, {200, 1000});
    content.getComponent<RectTransform>()->pivot = {0.5f, 1.f};
    content.getComponent<RectTransform>()->anchoredPosition = {0, 100};  // top at the view's top
    sr.content = Ref<RectTransform>(content.getComponent<RectTransform>());
    sr.horizontal = false;
    button(content, "Visible", {0, 400}, {100, 100}, visible);  // within the view
    button(content, "Clipped", {0, 240}, {100, 100}, clipped);  // just below the view
    tap(kCentre);
    EXPECT_EQ(visible, 1);
    // The clipped button would cover 110 to 210 below the centre, while the view ends at 100.
    tap(kCentre + Vec2(0, 160));  // screen y down: where Clipped sits, outside the view
    EXPECT_EQ(clipped, 0);
    EXPECT_EQ(behind, 1) << "the clipped-away part takes no hit, so the tap reaches what is below";
    // Drawing has to agree with hits: what cannot be tapped here must not be drawn either.
    for (const auto& item : ui().drawLists()[0].items) EXPECT_NE(item.object, "Clipped");
}

// A button covers the whole content, so the press lands on it and the scroll view has to take the
// gesture over once the pointer moves.
TEST_F(HitTest, DraggingAScrollViewMovesItsContentAndCancelsTheClick) {
    dispatcher();
    GameObject& c = canvas("Root");
    GameObject& view = rect(c, "Scroll", {0, 0}, {200, 200});
    view.addComponent<Image>();
    auto& sr = view.addComponent<ScrollRect>();
    GameObject& content = rect(view, "Content", {0, 0}, {200, 1000});
    auto* crt = content.getComponent<RectTransform>();
    crt->pivot = {0.5f, 1.f};
    crt->anchoredPosition = {0, 100};
    sr.content = Ref<RectTransform>(crt);
    int clicks = 0;
    button(content, "Item", {0, 0}, {200, 1000}, clicks);
    // Press, move and release are queued together, so the drag has to be recognised within a
    // single frame.
    input().queuePointer(PointerAction::Down, kCentre);
    input().queuePointer(PointerAction::Move, kCentre + Vec2(0, -50));  // finger moves up
    input().queuePointer(PointerAction::Up, kCentre + Vec2(0, -50));
    frame();
    EXPECT_EQ(clicks, 0);
    // The content follows the finger by the full 50 pixels, from 100 to 150, with nothing held
    // back for starting the drag.
    EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 150.f);
}

// A scale of zero has no inverse, so turning a screen point into local coordinates would divide by
// zero. Such an element must take no hits, and its numbers must stay finite.
TEST_F(HitTest, ZeroScaleTakesNoHitsAndGivesNoNaN) {
    dispatcher();
    GameObject& c = canvas("Root");
    int behind = 0, flat = 0, child = 0;
    button(c, "Behind", {0, 0}, {400, 400}, behind);
    Button& f = button(c, "Flat", {0, 0}, {200, 200}, flat);
    f.gameObject().transform().setLocalScale({0.f, 1.f, 0.f});  // as a page shrunk in depth and width
    // Has a normal scale of its own, but takes the zero width from its parent.
    button(f.gameObject(), "Child", {0, 0}, {100, 100}, child);
    tap(kCentre);
    EXPECT_EQ(flat + child, 0);
    EXPECT_EQ(behind, 1);
    const auto* rt = f.gameObject().getComponent<RectTransform>();
    const Vec2 local = rt->inverseTransformPoint({1000.f, 600.f});
    // The point is 40 across and 60 up from the element's centre at (960, 540). The collapsed axis
    // gives 0 instead of 40 / 0, while y, with scale 1, keeps its 60.
    EXPECT_EQ(local.x, 0.f);
    EXPECT_FLOAT_EQ(local.y, 60.f);
    const UiRect r = f.gameObject().children()[0]->getComponent<RectTransform>()->worldRect();
    EXPECT_TRUE(std::isfinite(r.min.x) && std::isfinite(r.max.y));
    EXPECT_TRUE(r.empty());
}

// The view is scaled by 2, so the page's 400 units are 800 pixels on the screen. Both points are
// converted into the view's own space before they are subtracted, or the panel would move twice as
// far as it should.
TEST_F(HitTest, PointConversionForSnapping) {
    // A content panel moved so that a target inside it comes to the scroll view's origin.
    GameObject& c = canvas("Root");
    GameObject& view = rect(c, "View", {100, 0}, {400, 200});
    GameObject& panel = rect(view, "Panel", {0, 0}, {1200, 200});
    GameObject& target = rect(panel, "Page3", {400, 0}, {400, 200});
    view.transform().setLocalScale({2.f, 2.f, 1.f});
    // Works out the layout without stepping a frame; the world positions read below depend on it.
    ui().updateLayout();
    auto* v = view.getComponent<RectTransform>();
    auto* p = panel.getComponent<RectTransform>();
    const Vec2 a = v->inverseTransformPoint(p->worldPosition());
    const Vec2 b = v->inverseTransformPoint(target.getComponent<RectTransform>()->worldPosition());
    // The panel starts at the view's centre, so a is 0 and b is 400 across, which moves the panel
    // to -400.
    p->anchoredPosition = a - b;
    // The new offset does not show in world positions until the layout has run again.
    ui().updateLayout();
    EXPECT_FLOAT_EQ(target.getComponent<RectTransform>()->worldPosition().x, v->worldPosition().x);
    EXPECT_FLOAT_EQ(p->anchoredPosition.x, -400.f);
}

// Surfaces come and go with their canvas's enable state; two canvases of one sort order keep
// the order their objects were made in, whichever was enabled first.
TEST_F(HitTest, SurfacesFollowTheirCanvasesEnableState) {
    GameObject& first = canvas("First");
    GameObject& second = canvas("Second");
    // One canvas is turned off through its component and the other through its object; either way
    // its surface has to go.
    first.getComponent<Canvas>()->setEnabled(false);
    second.setActive(false);
    ui().updateLayout();
    EXPECT_TRUE(ui().surfaces().empty());

    // Turned on in the reverse of the order they were made in, so a list that simply appended
    // would come out the wrong way round.
    second.setActive(true);
    first.getComponent<Canvas>()->setEnabled(true);
    ui().updateLayout();
    ASSERT_EQ(ui().surfaces().size(), 2u);
    // Compares addresses, so it has to be the very same object.
    EXPECT_EQ(&ui().surfaces()[0].canvas->gameObject(), &first);
    EXPECT_EQ(&ui().surfaces()[1].canvas->gameObject(), &second);

    eng.destroy(first);
    frame();  // the sweep at the end of the frame takes it out
    ui().updateLayout();
    ASSERT_EQ(ui().surfaces().size(), 1u);
    EXPECT_EQ(&ui().surfaces()[0].canvas->gameObject(), &second);
}

}  // namespace uitest
