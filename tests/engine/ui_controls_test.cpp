// Toggles, scroll bars, bindings, the resolution scaler and the draw list.
#include <cmath>

#include "engine/ui/graphics.h"
#include "ui_fixture.h"

namespace uitest {

namespace {

// A behaviour with operations for controls to call.
class Counter : public Behaviour {
  public:
    // Running total rather than the last argument, so a binding that ran twice would show: one
    // call with 3 leaves 3, two would leave 6.
    int count = 0;
    std::string last;
    void reflect(FieldVisitor& v) override { CP_FIELD(v, count); }
    void Add(int n) { count += n; }
    void Name(std::string s) { last = std::move(s); }
    // Writes a word into the same string that Name fills, so a test can tell from the text which
    // boolean arrived.
    void Flag(bool b) { last = b ? "on" : "off"; }
};

// A class reached by its static operations alone.
class StaticsOnly : public Behaviour {};

}  // namespace

using Controls = UiFixture;

// Follows a toggle through set-by-code and set-by-tap, recording each notification in order, so a
// missing, repeated or extra report changes the recorded list.
TEST_F(Controls, ToggleReportsOnlyRealChanges) {
    dispatcher();
    GameObject& c = canvas("Root");
    GameObject& o = rect(c, "Music", {0, 0}, {100, 100});
    o.addComponent<Image>();
    Toggle& t = o.addComponent<Toggle>();
    std::vector<bool> seen;
    t.valueChanged.add([&seen](bool on) { seen.push_back(on); });
    // A new toggle is off, so this asks for the state it already has and must stay silent.
    t.setIsOn(false);
    EXPECT_TRUE(seen.empty());
    t.setIsOn(true);
    // The repeated call is deliberate: the second finds the toggle already on and must add no
    // second entry.
    t.setIsOn(true);
    EXPECT_EQ(seen, std::vector<bool>{true});
    tap(kCentre);
    EXPECT_FALSE(t.isOn);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // Once locked, a tap must neither flip the state nor notify, so the list stays at the two
    // entries from before.
    t.interactable = false;
    tap(kCentre);
    EXPECT_FALSE(t.isOn);
    EXPECT_EQ(seen.size(), 2u);
}

// The toggle's own object has no graphic here, so the check mark is the single thing that could
// appear in the draw list. That makes the item count, 0 or 1, a direct reading of its visibility.
TEST_F(Controls, ToggleCheckMarkIsDrawnOnlyWhileOn) {
    GameObject& c = canvas("Root");
    GameObject& o = rect(c, "Sound", {0, 0}, {100, 100});
    Toggle& t = o.addComponent<Toggle>();
    Image& check = image(o, "Check", {0, 0}, {50, 50});
    t.graphic = Ref<Graphic>(&check);
    frame();
    EXPECT_TRUE(ui().drawLists()[0].items.empty());
    // Changes the state without calling listeners. The mark has to follow the state itself, not
    // the notification, or it would stay hidden here.
    t.setIsOnWithoutNotify(true);
    frame();
    EXPECT_EQ(ui().drawLists()[0].items.size(), 1u);
}

// The bar and the content drive each other. Position y and bar value v are tied by y = 100 + (1 -
// v) * 800: the content is 1000 tall in a view of 200, which leaves 800 of travel, and v = 1 is
// fully up.
TEST_F(Controls, ScrollBarFollowsTheContentAndMovesIt) {
    GameObject& c = canvas("Root");
    GameObject& view = rect(c, "Scroll", {0, 0}, {200, 200});
    auto& sr = view.addComponent<ScrollRect>();
    GameObject& content = rect(view, "Content", {0, 0}, {200, 1000});
    auto* crt = content.getComponent<RectTransform>();
    // With the pivot on the top edge, the anchored y is the height of the content's top above the
    // view's centre, which keeps the sums below simple.
    crt->pivot = {0.5f, 1.f};
    crt->anchoredPosition = {0, 100};  // top edge at the view's top: fully up
    GameObject& barObj = rect(c, "Bar", {150, 0}, {20, 200});
    auto& bar = barObj.addComponent<Scrollbar>();
    bar.direction = Scrollbar::BottomToTop;
    GameObject& handle = rect(barObj, "Handle", {0, 0}, {0, 0});
    bar.handleRect = Ref<RectTransform>(handle.getComponent<RectTransform>());
    sr.content = Ref<RectTransform>(crt);
    sr.verticalScrollbar = Ref<Scrollbar>(&bar);
    frame();
    EXPECT_FLOAT_EQ(bar.value, 1.f);
    // The handle's share of the bar is the visible share of the content: 200 / 1000 = 0.2.
    EXPECT_FLOAT_EQ(bar.size, 0.2f);
    crt->anchoredPosition.y = 500;  // content moved up by 400 of its 800 px of travel
    frame();
    EXPECT_FLOAT_EQ(bar.value, 0.5f);
    EXPECT_FLOAT_EQ(sr.verticalNormalizedPosition(), 0.5f);
    // The handle moves in the part of the bar it does not fill, so its lower anchor is value * (1
    // - size) = 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(handle.getComponent<RectTransform>()->anchorMin.y, 0.4f);
    // The content still stands at 0.5 when the next frame runs. The new bar value has to win over
    // it; if the content were copied to the bar first, this change would be lost. Fully down is
    // 100 + 800 = 900.
    bar.setValue(0.f);  // set by code, as a paging script does
    frame();
    EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 900.f);
    // The other direction again, now through the scroll view: 100 + 0.75 * 800 = 700, and the bar
    // takes over 0.25. The content is as wide as the view, so the horizontal part has no travel to
    // act on.
    sr.setNormalizedPosition({0.f, 0.25f});
    frame();
    EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 700.f);
    EXPECT_FLOAT_EQ(bar.value, 0.25f);
}

// A binding names a class, an operation and an argument as text, and the engine's type registry
// turns these into a call. The test registers its own classes first, since a name that is not
// registered cannot be resolved.
TEST_F(Controls, BindingsCallComponentAndStaticOperations) {
    eng.types()
        .add<Counter>("Counter")
        .op("Add", &Counter::Add)
        .op("Name", &Counter::Name)
        .op("Flag", &Counter::Flag);
    int staticCalls = 0;
    // A static operation is registered as a callable and needs no instance. The lambda holds a
    // reference to the local counter, so it must not be called after this test body ends.
    eng.types().add<StaticsOnly>("Manager").staticOp("StartSettings", ArgKind::None,
                                                     [&staticCalls](const OpArg&) { ++staticCalls; });
    GameObject& holder = eng.createObject("Screen");
    Counter& counter = holder.addComponent<Counter>();

    // Builds a binding aimed at the holder object; the class name then picks the component on it,
    // or a class with static operations.
    auto bind = [&](const std::string& cls, const std::string& op, const std::string& arg) {
        Binding b;
        b.target = Ref<GameObject>(&holder);
        b.className = cls;
        b.op = op;
        b.arg = arg;
        return b;
    };
    // The argument is stored as text and converted to the int that Add takes.
    EXPECT_TRUE(bind("Counter", "Add", "3").invoke(eng));
    EXPECT_EQ(counter.count, 3);
    EXPECT_TRUE(bind("Counter", "Name", "Level_2").invoke(eng));
    EXPECT_EQ(counter.last, "Level_2");
    EXPECT_TRUE(bind("Counter", "Flag", "").invoke(eng, OpArg(true)));  // a toggle's own value
    EXPECT_EQ(counter.last, "on");
    // The holder has no component of this class, yet the call succeeds because the operation is
    // static.
    EXPECT_TRUE(bind("Manager", "StartSettings", "").invoke(eng));
    EXPECT_EQ(staticCalls, 1);
    // Bad bindings are logged, never thrown.
    EXPECT_FALSE(bind("Counter", "Missing", "").invoke(eng));
    EXPECT_TRUE(eng.log().contains("Counter has no operation Missing", LogLevel::Error));
    // Here the class name itself is unknown, a step earlier than the missing operation above.
    EXPECT_FALSE(bind("Nobody", "Nothing", "").invoke(eng));
    Binding noTarget = bind("Counter", "Add", "1");
    // Class, operation and argument stay valid, so the missing target alone makes the call fail.
    // The count is still 3 afterwards, which shows Add did not run.
    noTarget.target.reset();
    EXPECT_FALSE(noTarget.invoke(eng));
    EXPECT_EQ(counter.count, 3);

    // Arguments that read as numbers compare by value, so "2" equals "2.0"; other text compares as
    // written. No engine is passed, so nothing is looked up or called.
    EXPECT_TRUE(bind("C", "Op", "2").argMatches("2.0"));
    EXPECT_FALSE(bind("C", "Op", "2").argMatches("3"));
    EXPECT_TRUE(bind("C", "Op", "true").argMatches("true"));
    EXPECT_TRUE(bind("C", "Op", "Level_1").argMatches("Level_1"));
}

// Runs the scale calculation straight on scaler objects, with no canvas or frame, one table row
// per rule. The expected factors follow from a reference resolution of 1920 x 1080, the default
// that the rows rely on.
TEST_F(Controls, ScalerModesAcrossResolutions) {
    struct Case {
        int mode, match;
        float matchWidthOrHeight;
        Vec2 screen;
        // Zero stands for a screen that reports no dpi; the physical size mode then uses its
        // fallback, 96 in this table.
        float dpi;
        int unit;
        float want;
    };
    // Worked rows: at 960 x 2160 the ratios are 0.5 and 2, whose logarithms cancel, so the
    // half-way blend gives 1, where a plain average would give 1.25. At 2400 x 1080 they are 1.25
    // and 1, so expand gives 1 and shrink 1.25. For physical sizes, 144 dpi over 72 points per
    // inch is 2, and 254 dpi over 2.54 centimetres per inch is 100.
    const Case cases[] = {
        // constant pixel size: the factor as set
        {CanvasScaler::ConstantPixelSize, 0, 0.f, {1280, 720}, 0, 3, 1.5f},
        // screen size, matching the width, the height, or half of each (a log blend)
        {CanvasScaler::ScaleWithScreenSize, 0, 0.f, {1920, 1080}, 0, 3, 1.f},
        {CanvasScaler::ScaleWithScreenSize, 0, 0.f, {960, 1080}, 0, 3, 0.5f},
        {CanvasScaler::ScaleWithScreenSize, 0, 1.f, {960, 1080}, 0, 3, 1.f},
        {CanvasScaler::ScaleWithScreenSize, 0, 0.5f, {960, 2160}, 0, 3, 1.f},
        {CanvasScaler::ScaleWithScreenSize, 0, 0.5f, {3840, 2160}, 0, 3, 2.f},
        // expand takes the smaller ratio, shrink the larger
        {CanvasScaler::ScaleWithScreenSize, 1, 0.f, {2400, 1080}, 0, 3, 1.f},
        {CanvasScaler::ScaleWithScreenSize, 1, 0.f, {1280, 1440}, 0, 3, 2.f / 3.f},
        {CanvasScaler::ScaleWithScreenSize, 2, 0.f, {2400, 1080}, 0, 3, 1.25f},
        {CanvasScaler::ScaleWithScreenSize, 2, 0.f, {1280, 1440}, 0, 3, 4.f / 3.f},
        // physical size: screen dpi (or the fallback) over the unit's dpi
        {CanvasScaler::ConstantPhysicalSize, 0, 0.f, {1920, 1080}, 144, CanvasScaler::Points, 2.f},
        {CanvasScaler::ConstantPhysicalSize, 0, 0.f, {1920, 1080}, 0, CanvasScaler::Points, 96.f / 72.f},
        {CanvasScaler::ConstantPhysicalSize, 0, 0.f, {1920, 1080}, 96, CanvasScaler::Inches, 96.f},
        {CanvasScaler::ConstantPhysicalSize, 0, 0.f, {1920, 1080}, 254, CanvasScaler::Centimeters, 100.f},
    };
    for (const Case& k : cases) {
        // A new scaler for each row, so that no setting carries over from the row before.
        CanvasScaler s;
        s.scaleMode = k.mode;
        s.screenMatchMode = k.match;
        s.matchWidthOrHeight = k.matchWidthOrHeight;
        s.physicalUnit = k.unit;
        // Set in all modes on purpose. Only the constant pixel size row expects 1.5, so another
        // mode that read this factor by mistake would fail.
        s.scaleFactor = 1.5f;
        EXPECT_NEAR(s.computeScaleFactor(k.screen, k.dpi), k.want, 1e-4)
            << "mode " << k.mode << "/" << k.match << " at " << k.screen.x << "x" << k.screen.y;
    }
    // Nonsense settings fall back to 1 rather than a zero or infinite canvas.
    CanvasScaler bad;
    bad.scaleFactor = 0.f;
    EXPECT_EQ(bad.computeScaleFactor({1920, 1080}, 0), 1.f);
    bad.scaleMode = CanvasScaler::ScaleWithScreenSize;
    // A zero reference size would mean dividing the screen size by zero.
    bad.referenceResolution = {0, 0};
    EXPECT_EQ(bad.computeScaleFactor({1920, 1080}, 0), 1.f);
    bad.scaleMode = CanvasScaler::ConstantPhysicalSize;
    // With no screen dpi and no fallback there is nothing to scale by.
    bad.fallbackScreenDPI = 0;
    EXPECT_EQ(bad.computeScaleFactor({1920, 1080}, 0), 1.f);
}

// A 960 x 540 screen is half the reference size, so the scale is 0.5: the element is laid out as
// 200 x 100 units, but draws and takes taps as 100 x 50 pixels.
TEST_F(Controls, ScaledCanvasLaysOutInReferenceUnits) {
    dispatcher();
    GameObject& c = canvas("Root");
    auto& scaler = c.addComponent<CanvasScaler>();
    scaler.scaleMode = CanvasScaler::ScaleWithScreenSize;
    input().queueScreenSize(960, 540);
    int clicks = 0;
    GameObject& corner = rect(c, "Corner", {0, 0}, {200, 100});
    auto* rt = corner.getComponent<RectTransform>();
    // Anchors and pivot share the corner, so a zero offset pins the element to the screen's top
    // right: x from 860 to 960, y from 0 to 50.
    rt->anchorMin = rt->anchorMax = {1.f, 1.f};  // top-right corner
    rt->pivot = {1.f, 1.f};
    corner.addComponent<Image>();
    corner.addComponent<Button>().clicked.add([&clicks] { ++clicks; });
    frame();
    // Copied rather than referenced, because the tap below runs another frame.
    const UiRect r = ui().drawLists()[0].items[0].rect;
    EXPECT_FLOAT_EQ(r.min.x, 860.f);
    EXPECT_FLOAT_EQ(r.max.y, 50.f);
    tap({950, 10});
    EXPECT_EQ(clicks, 1);
}

// The three drawn elements share a half-transparent group and sit at known places, so each number
// in the draw list can be worked out by hand. Items come in child order: bar, timer, label.
TEST_F(Controls, DrawListCarriesFillsTextsAndOpacity) {
    GameObject& c = canvas("Root");
    GameObject& faded = rect(c, "Faded", {0, 0}, {1920, 1080});
    faded.addComponent<CanvasGroup>().alpha = 0.5f;
    Image& bar = image(faded, "Speed", {0, 0}, {400, 40});
    bar.type = ImageType::Filled;
    bar.fillAmount = 0.25f;
    Image& radial = image(faded, "Timer", {0, 200}, {100, 100});
    radial.type = ImageType::Filled;
    radial.fillMethod = FillMethod::Radial360;
    radial.fillAmount = 0.5f;
    GameObject& label = rect(faded, "Coins", {0, -200}, {300, 60});
    label.transform().setLocalScale({2.f, 2.f, 1.f});
    Text& t = label.addComponent<Text>();
    t.text = "500";
    t.fontSize = 20;
    t.alignment = TextAlign::MiddleCenter;
    frame();
    const auto& items = ui().drawLists()[0].items;
    ASSERT_EQ(items.size(), 3u);
    // The full bar is 400 wide around x = 960, so it starts at 760; a quarter of it is 100 wide
    // and ends at 860. The texture range is cut by the same share, so the picture is cropped, not
    // squeezed.
    EXPECT_FLOAT_EQ(items[0].rect.min.x, 760.f);
    EXPECT_FLOAT_EQ(items[0].rect.max.x, 860.f);
    EXPECT_FLOAT_EQ(items[0].uv.max.x, 0.25f);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    // A radial fill keeps its whole rectangle and hands the amount on to the renderer, unlike the
    // bar, whose rectangle is cut.
    EXPECT_TRUE(items[1].radial);
    EXPECT_FLOAT_EQ(items[1].fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(items[1].rect.min.y, 290.f);  // 200 up from the centre, in screen y-down
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[2].text, "500");
    // The object's scale goes into the font size: 20 * 2 = 40.
    EXPECT_FLOAT_EQ(items[2].fontSize, 40.f);
    EXPECT_EQ(items[2].align, TextAlign::MiddleCenter);
}

// Uses one finger over three frames, so that each stage of the gesture is handled on its own.
TEST_F(Controls, PointerAreaReportsDownDragUp) {
    dispatcher();
    GameObject& c = canvas("Root");
    GameObject& panel = rect(c, "TouchPanel", {0, 0}, {1920, 1080});
    PointerArea& area = panel.addComponent<PointerArea>();
    std::vector<std::string> seen;
    area.down.add([&seen](const PointerData&) { seen.push_back("down"); });
    // The cast drops the decimals that to_string would print for a float, leaving "drag 30" for
    // 130 - 100.
    area.drag.add(
        [&seen](const PointerData& d) { seen.push_back("drag " + std::to_string(int(d.delta.x))); });
    area.up.add([&seen](const PointerData&) { seen.push_back("up"); });
    input().queueTouch(0, PointerAction::Down, {100, 100});
    frame();
    input().queueTouch(0, PointerAction::Move, {130, 100});
    frame();
    // The area that took the press still gets the release, although x = 2000 lies beyond its right
    // edge at 1920. The jump to that point adds no drag entry.
    input().queueTouch(0, PointerAction::Up, {2000, 100});  // released off the panel
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "drag 30", "up"}));
}

}  // namespace uitest

namespace uitest {
namespace {

// Rotation affects how a plain image is drawn, while its rectangle, used for hits, stays upright.
TEST_F(Controls, TurnedImageDrawsTurnedAndTakesHitsOverItsRectangle) {
    dispatcher();
    GameObject& c = canvas("Root");
    int clicks = 0;
    Button& wheel = button(c, "Wheel", {0, 0}, {200, 200}, clicks);
    wheel.gameObject().transform().setLocalEulerAngles({0, 0, -30});  // 30 degrees clockwise
    Image& dial = image(wheel.gameObject(), "Dial", {0, 0}, {100, 100});
    dial.type = ImageType::Filled;
    dial.fillMethod = FillMethod::Radial360;
    dial.fillAmount = 0.5f;
    // Together with its parent the dial is turned by 45 - 30 = 15 degrees, so the zero expected
    // below cannot come from the two turns cancelling out.
    dial.gameObject().transform().setLocalEulerAngles({0, 0, 45});
    frame();
    const auto& items = ui().drawLists()[0].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NEAR(items[0].rotation, 30.f, 1e-3);
    EXPECT_FLOAT_EQ(items[0].rect.center().x, 960.f);  // the rectangle itself stays upright
    EXPECT_FLOAT_EQ(items[1].rotation, 0.f);           // part-way fills do not turn
    // Turned by 30 degrees, this point would have a coordinate of about 95 * 0.866 + 95 * 0.5 =
    // 130 in the wheel's own axes, outside its half-width of 100. A click therefore shows that the
    // upright rectangle decides.
    tap(kCentre + Vec2(95, 95));                       // a corner of the upright rectangle
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
