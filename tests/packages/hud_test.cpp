/*
 * Checks the gauges and notices of the driving screen by what a player would see: vehicles or
 * zones are placed, a few frames run, and then label text, image fill and panel visibility are
 * read back. A gauge sits on a holder that stays active and switches a panel below it, so it can
 * go on looking for its vehicle while hidden. Results are read only after a step, because the
 * gauges refresh while the engine steps. The conversions from numbers to text or fill are static
 * functions, tested apart with tables that include values off the scale.
 */
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "packages/helicopter/ring_sequence.h"
#include "packages/hud/altimeter.h"
#include "packages/hud/counter_panel.h"
#include "packages/hud/fuel_gauge.h"
#include "packages/hud/hide_while_paused.h"
#include "packages/hud/road_notice.h"
#include "packages/hud/speedometer.h"
#include "packages/hud/turn_distance.h"
#include "packages/vehicles/world_edge.h"
#include "vehicle_fixture.h"

namespace vehicletest {

using namespace engine;

namespace {

// A gauge's holder with the panel it shows and hides, and the panel's label and image.
struct Widget {
    // The pointers own nothing; the objects belong to the engine and are valid while it keeps
    // them.
    GameObject* holder;
    GameObject* panel;
    Text* text;
    Text* text2;
    Image* image;
};

// The gauge goes on the holder and not on the panel, since a component on the panel would be
// switched off together with it. The second label has an object of its own under the panel, so it
// hides with the rest.
Widget widget(Engine& e) {
    GameObject& holder = e.createObject("Gauge");
    GameObject& panel = e.createObject("Panel", &holder);
    GameObject& second = e.createObject("Second", &panel);
    return {&holder, &panel, &panel.addComponent<Text>(), &second.addComponent<Text>(),
            &panel.addComponent<Image>()};
}

// Every ordered comparison with NaN is false, so a limit written as a plain less-than test can let
// it through; the tables use it to check for that.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

class HudTest : public VehicleTest {};

// One gauge goes through a whole series of vehicles without being set up again, so it has to look
// up the driven one anew and not keep the first.
TEST_F(HudTest, TheSpeedometerReadsTheDrivenCarAndFollowsAnExchange) {
    Widget w = widget(engine);
    auto& s = w.holder->addComponent<hud::Speedometer>();
    s.panel = Ref<GameObject>(w.panel);
    s.speedText = Ref<Text>(w.text);
    s.arc = Ref<Image>(w.image);
    GameObject& needle = engine.createObject("Needle", w.panel);
    s.needle = Ref<GameObject>(&needle);
    s.fullScale = 100;

    frames(1);
    EXPECT_FALSE(w.panel->activeSelf()) << "no vehicle: nothing to show";

    GameObject& v = spawn("templates/vehicles/car_0.json");
    car(v).StartEngine();
    key("W", true);
    seconds(3);
    // Read after the last step, so it is the speed the label was written from. The text drops the
    // fraction: 47.9 reads 47.
    const float kmh = car(v).speedKmh();
    ASSERT_GT(kmh, 30.f);
    EXPECT_TRUE(w.panel->activeSelf());
    EXPECT_EQ(w.text->text, std::to_string(static_cast<int>(kmh)));
    // 270 degrees of dial, the gap's first half (45 degrees) before the band starts.
    EXPECT_NEAR(w.image->fillAmount, (45.f + kmh / 100.f * 270.f) / 360.f, 1e-4f);
    // The needle stands at 135 degrees for zero and at -135 for full scale, so 50 of 100 km/h
    // points straight up at 0.
    const float turn = needle.transform().localEulerAngles().z - (135.f - kmh / 100.f * 270.f);
    // Euler angles may come back as 225 where -135 is expected; the remainder treats the two as
    // equal.
    EXPECT_NEAR(std::remainder(turn, 360.f), 0.f, 0.05f) << "counter-clockwise from the lower left";
    key("W", false);
    // Braked to a stop and backing up: "R" and the speed.
    key("S", true);
    seconds(5);
    // forwardKmh carries the direction as its sign, while the label shows the plain speed behind
    // the R.
    ASSERT_LT(car(v).forwardKmh(), -3.f);
    EXPECT_EQ(w.text->text, "R " + std::to_string(static_cast<int>(car(v).speedKmh())));
    key("S", false);

    // A truck takes over: the gauge reads it at once; a bike is not for this gauge.
    GameObject& truck = spawn("templates/vehicles/truck_0.json", {20.f, 0.f, 0.f});
    frames(1);
    EXPECT_EQ(w.text->text, "0");
    EXPECT_TRUE(w.panel->activeSelf());
    spawn("templates/vehicles/bike_0.json", {-20.f, 0.f, 0.f});
    frames(1);
    EXPECT_FALSE(w.panel->activeSelf());
    // Names the truck as the driven vehicle again although the bike was spawned last, so the gauge
    // has to go by this reference and not by the newest vehicle.
    player = Ref<GameObject>(&truck);
    frames(1);
    EXPECT_TRUE(w.panel->activeSelf());
    truck.setActive(false);
    frames(1);
    EXPECT_FALSE(w.panel->activeSelf()) << "an inactive vehicle is not driven";
}

// The share is held between 0 and 1: 300 on a scale of 150 stays at 1. A zero or negative scale,
// or NaN on either side, gives 0, so the needle and arc never get a value off the dial.
TEST_F(HudTest, TheDialShareStaysOnTheDial) {
    struct Case {
        float kmh, scale, share;
    } cases[] = {{0, 150, 0}, {75, 150, 0.5f}, {150, 150, 1},  {300, 150, 1}, {-10, 150, 0},
                 {50, 0, 0},  {50, -5, 0},     {kNaN, 150, 0}, {50, kNaN, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(hud::Speedometer::dialShare(c.kmh, c.scale), c.share) << c.kmh << " on " << c.scale;
}

// The height is measured to whatever surface lies below, so the same altitude gives different
// readings over ground and roof.
TEST_F(HudTest, TheAltimeterReadsTheHeightAboveWhatIsUnderTheHelicopter) {
    Widget w = widget(engine);
    auto& a = w.holder->addComponent<hud::Altimeter>();
    a.panel = Ref<GameObject>(w.panel);
    a.heightText = Ref<Text>(w.text);
    a.climbText = Ref<Text>(w.text2);
    a.bar = Ref<Image>(w.image);
    a.fullScale = 100;

    // A car is not for this gauge.
    spawn("templates/vehicles/car_0.json", {40.f, 0.f, 0.f});
    frames(1);
    EXPECT_FALSE(w.panel->activeSelf());

    // Over the open ground, then over a roof 12 m high.
    GameObject& roof = engine.createObject("Roof");
    // Centred at 6 m and 12 m high, the roof has its top at 12, so a helicopter at 30 m should
    // read 18.
    roof.transform().setPosition({0.f, 6.f, 100.f});
    roof.addComponent<BoxCollider>().setSize({20.f, 12.f, 20.f});
    struct Case {
        Vec3 at;
        int metres;
    } cases[] = {{{0.f, 30.f, 0.f}, 30}, {{0.f, 30.f, 100.f}, 18}};
    for (const Case& c : cases) {
        // Each case gets a new helicopter and destroys it at the end, so the gauge must also cope
        // with its vehicle disappearing.
        GameObject& h = spawn("templates/vehicles/chinock.json", c.at);
        frames(1);
        EXPECT_TRUE(w.panel->activeSelf());
        const float got = a.height();
        EXPECT_NEAR(got, static_cast<float>(c.metres), 0.05f);
        // Compared with the measured height and not with the case's whole metres: after one frame
        // of falling the value may be 29.99, which prints as 29.
        EXPECT_EQ(w.text->text, std::to_string(static_cast<int>(got)));
        EXPECT_NEAR(w.image->fillAmount, got / 100.f, 1e-4f);
        // Its engine off, it drops: the climb rate reads negative.
        seconds(0.5);
        EXPECT_EQ(w.text2->text.front(), '-') << w.text2->text;
        engine.destroy(h);
        frames(1);
    }
}

// Rates are rounded to one decimal and the sign follows the rounded value: 2.46 gives +2.5, while
// 0.04 and -0.04 both give 0.0 without a sign. NaN also reads 0.0.
TEST_F(HudTest, TheClimbRateReadsWithItsSignAndOneDecimal) {
    struct Case {
        float rate;
        const char* text;
    } cases[] = {{2.46f, "+2.5 m/s"}, {-0.8f, "-0.8 m/s"}, {0.04f, "0.0 m/s"}, {-0.04f, "0.0 m/s"},
                 {0.f, "0.0 m/s"},    {12.f, "+12.0 m/s"}, {kNaN, "0.0 m/s"}};
    for (const Case& c : cases) EXPECT_EQ(hud::Altimeter::climbLabel(c.rate), c.text) << c.rate;
}

TEST_F(HudTest, TheFuelGaugeShowsTheTankOfACarThatBurnsFuel) {
    Widget w = widget(engine);
    auto& g = w.holder->addComponent<hud::FuelGauge>();
    g.panel = Ref<GameObject>(w.panel);
    g.bar = Ref<Image>(w.image);
    g.fuelText = Ref<Text>(w.text);

    GameObject& v = spawn("templates/vehicles/car_0.json");
    auto& c = car(v);
    frames(1);
    EXPECT_FALSE(w.panel->activeSelf()) << "a car that burns no fuel has no gauge";

    // This switch alone brings the gauge up; the same car without it was hidden a frame before.
    c.useFuelConsumption = true;
    c.fuelCapacity = 80;
    // Litres are rounded up, so 19.2 reads 20 and 0.3 still reads 1; only an empty tank shows 0.
    // The bar uses the exact amount, 19.2 / 80 = 0.24.
    struct Case {
        float fuel;
        float share;
        const char* litres;
        bool low;
    } cases[] = {{80, 1, "80 L", false},
                 {40, 0.5f, "40 L", false},
                 {19.2f, 0.24f, "20 L", true},
                 {0.3f, 0.00375f, "1 L", true},
                 {0, 0, "0 L", true}};
    for (const Case& k : cases) {
        // The engine has not been started yet, so the amount set here is still there when the
        // gauge reads it.
        c.fuel = k.fuel;
        frames(1);
        EXPECT_TRUE(w.panel->activeSelf());
        EXPECT_NEAR(w.image->fillAmount, k.share, 1e-4f) << k.fuel;
        EXPECT_EQ(w.text->text, k.litres);
        EXPECT_EQ(w.image->color == g.lowColor, k.low) << k.fuel;
    }

    // The engine running, the gauge falls as the tank empties.
    c.fuel = 40;
    c.fuelConsumptionRate = 4;
    c.StartEngine();
    key("W", true);
    seconds(2);
    // Starting from 40 of 80, the fill has to drop by more than 0.05, which is over 4 litres in
    // the 2 s.
    EXPECT_LT(w.image->fillAmount, 0.5f - 0.05f);
    key("W", false);

    spawn("templates/vehicles/chinock.json", {30.f, 0.f, 0.f});
    frames(1);
    EXPECT_FALSE(w.panel->activeSelf()) << "the helicopter has no such tank";
}

// Too much or negative fuel is held to the ends of the bar, and a tank of capacity 0 counts as
// empty instead of being divided by.
TEST_F(HudTest, TheTankShareIsNeverOffTheBar) {
    EXPECT_FLOAT_EQ(hud::FuelGauge::tankShare(50, 100), 0.5f);
    EXPECT_FLOAT_EQ(hud::FuelGauge::tankShare(150, 100), 1.f);
    EXPECT_FLOAT_EQ(hud::FuelGauge::tankShare(-3, 100), 0.f);
    EXPECT_FLOAT_EQ(hud::FuelGauge::tankShare(50, 0), 0.f);
    EXPECT_FLOAT_EQ(hud::FuelGauge::tankShare(kNaN, 100), 0.f);
}

// The panel shows for either of two reasons, a standing zone with the tag or a count above zero,
// and each is tried while the other is false.
TEST_F(HudTest, ACounterShowsWhileItsZonesStandOrOnceItCounts) {
    Widget w = widget(engine);
    auto& p = w.holder->addComponent<hud::CounterPanel>();
    p.panel = Ref<GameObject>(w.panel);
    p.count = Ref<Text>(w.text);
    p.zoneTag = "Badge";
    p.searchInterval = 0.5f;
    w.text->text = "0";

    frames(1);
    EXPECT_FALSE(w.panel->activeSelf()) << "no badges in this level";

    GameObject& badge = engine.createObject("Badge");
    badge.setTag("Badge");
    // The scene is searched every 0.5 s, so waiting 0.6 s is sure to take in one look.
    seconds(0.6);
    EXPECT_TRUE(w.panel->activeSelf()) << "found at the next look";

    engine.destroy(badge);
    seconds(0.6);
    EXPECT_FALSE(w.panel->activeSelf()) << "gone, and nothing counted";

    w.text->text = "3";
    // The count is read from the label each frame, without waiting for the next search.
    frames(1);
    EXPECT_TRUE(w.panel->activeSelf()) << "a count above zero shows at once";
    // The whole text has to be a number above zero: "3x" does not count as 3.
    for (const char* t : {"", "0", "-2", "x", "3x"}) EXPECT_FALSE(hud::CounterPanel::countsAboveZero(t)) << t;
    EXPECT_TRUE(hud::CounterPanel::countsAboveZero("12"));
}

// The total is the number taken plus the zones still standing, so it stays the same when a badge
// moves from one group to the other.
TEST_F(HudTest, ABadgeTotalCountsWhatWasTakenAndWhatStillStands) {
    Widget w = widget(engine);
    auto& p = w.holder->addComponent<hud::CounterPanel>();
    p.panel = Ref<GameObject>(w.panel);
    p.count = Ref<Text>(w.text);
    p.total = Ref<Text>(w.text2);
    p.zoneTag = "Badge";
    p.searchInterval = 0.5f;
    w.text->text = "0";
    std::vector<GameObject*> badges;
    for (int i = 0; i < 3; ++i) {
        badges.push_back(&engine.createObject("Badge"));
        badges.back()->setTag("Badge");
    }
    frames(1);
    // The first search happens on the first frame, without waiting out the interval.
    EXPECT_EQ(w.text2->text, "0/3");
    // Taken: the game writes the count and the zone goes; the total holds between two looks.
    w.text->text = "1";
    engine.destroy(*badges[0]);
    frames(1);
    // The count is already 1 while the last search still knew three zones; adding the two would
    // show 1/4 until the next look.
    EXPECT_EQ(w.text2->text, "1/3");
    seconds(0.6);
    EXPECT_EQ(w.text2->text, "1/3");
    EXPECT_EQ(w.text->text, "1") << "the count label keeps its own text";
    // A later part brings more.
    for (int i = 0; i < 2; ++i) engine.createObject("Badge").setTag("Badge");
    seconds(0.6);
    // Two of the first badges and two new ones are standing, and one is taken: 4 + 1 = 5.
    EXPECT_EQ(w.text2->text, "1/5");
    // The total is raised to the count when it would be smaller, so 4 of 2 reads 4/4.
    for (auto [counted, total, shown] : {std::tuple{0, 0, "0/0"}, {4, 2, "4/4"}, {2, 6, "2/6"}})
        EXPECT_EQ(hud::CounterPanel::withTotal(counted, total), shown);
    // Text that is not wholly a number, or is negative, counts as 0.
    for (auto [text, n] : {std::pair{"", 0}, {"-2", 0}, {"3x", 0}, {"12", 12}})
        EXPECT_EQ(hud::CounterPanel::countOf(text), n) << text;
}

TEST_F(HudTest, TheRingCounterShowsWhileAHelicopterFlies) {
    Widget w = widget(engine);
    auto& p = w.holder->addComponent<hud::CounterPanel>();
    p.panel = Ref<GameObject>(w.panel);
    p.count = Ref<Text>(w.text);
    // With this set the flying helicopter brings up the panel, even at a count of 0 and with no
    // zone tag given.
    p.whileFlying = true;
    w.text->text = "0";
    spawn("templates/vehicles/car_0.json");
    frames(2);
    EXPECT_FALSE(w.panel->activeSelf()) << "no rings for a car";
    GameObject& heli = spawn("templates/vehicles/chinock.json", {30.f, 0.f, 0.f});
    frames(1);
    EXPECT_TRUE(w.panel->activeSelf()) << "at once, not at the next look through the scene";
    heli.setActive(false);
    frames(1);
    EXPECT_FALSE(w.panel->activeSelf());

    // With a total label: the course's length, none without a course.
    p.total = Ref<Text>(w.text2);
    p.searchInterval = 0.5f;
    heli.setActive(true);
    seconds(0.6);
    EXPECT_EQ(w.text2->text, "") << "no rings to fly through";
    auto& course = engine.createObject("Rings").addComponent<helicopter::RingSequence>();
    // The total is the length of the course's ring list. The rings already flown through stay in
    // it, so the count is not added: 1/4, not 1/5.
    for (int i = 0; i < 4; ++i) course.rings.emplace_back(&engine.createObject("Ring"));
    w.text->text = "1";
    seconds(0.6);
    EXPECT_EQ(w.text2->text, "1/4");
}

// The group is faded instead of the objects being switched off, so a panel that was hidden before
// the pause is not brought up by its end.
TEST_F(HudTest, TheHudFadesOutAndTakesNoHitsWhilePaused) {
    GameObject& root = engine.createObject("Hud");
    auto& group = root.addComponent<CanvasGroup>();
    root.addComponent<hud::HideWhilePaused>();
    GameObject& widget = engine.createObject("Widget", &root);
    frames(1);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
    engine.setTimeScale(0);
    // The component has to act on a frame whose time scale is 0; a fade measured in game time
    // would never move here.
    frames(1);
    EXPECT_FLOAT_EQ(group.alpha, 0.f);
    EXPECT_FALSE(group.blocksRaycasts);
    EXPECT_TRUE(widget.activeInHierarchy()) << "the widgets keep their own state";
    engine.setTimeScale(1);
    frames(1);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
    EXPECT_TRUE(group.blocksRaycasts);
}

// The car is put inside, near the edge and back inside, since the notice has to go away again as
// well as appear. With the default edge it shows at 450 and not at 300.
TEST_F(HudTest, TheRoadNoticeAsksToTurnBackNearTheEdgeOnly) {
    Widget w = widget(engine);
    auto& n = w.holder->addComponent<hud::RoadNotice>();
    n.panel = Ref<GameObject>(w.panel);
    n.noticeText = Ref<Text>(w.text);
    engine.createObject("CityMap").addComponent<vehicles::WorldEdge>();
    GameObject& v = spawn("templates/vehicles/car_0.json", {0.f, 0.f, 0.f});
    frames(2);
    EXPECT_FALSE(w.panel->activeSelf());
    v.transform().setPosition({0.f, 0.f, 450.f});
    frames(2);
    EXPECT_TRUE(w.panel->activeSelf());
    EXPECT_EQ(w.text->text, hud::RoadNotice::kEdgeText);
    v.transform().setPosition({0.f, 0.f, 300.f});
    frames(2);
    EXPECT_FALSE(w.panel->activeSelf());
}

// Rounds to the nearest ten, halves upwards: 124.9 gives 120 and 125 gives 130. Short distances
// stop at 10 m, so the hint never says 0, and a negative distance gives an empty label.
TEST(TurnDistance, ReadsInTensOfMetres) {
    const std::pair<float, const char*> cases[] = {{118.f, "120 m"}, {124.9f, "120 m"}, {125.f, "130 m"},
                                                   {3.f, "10 m"},    {0.f, "10 m"},     {-1.f, ""}};
    for (const auto& [metres, text] : cases) EXPECT_EQ(hud::TurnDistance::label(metres), text) << metres;
}

// Reads the layout straight from the two screen templates without instantiating them, so no frame
// is needed and the values are those in the content.
TEST_F(HudTest, TheTurnHintStandsUnderTheClockWithItsDistanceBeside) {
    for (const char* path : {"templates/screens/game_play.json", "templates/screens/bike_game_play.json"}) {
        SCOPED_TRACE(path);
        std::string error;
        auto t = engine.content().loadTemplate(path, error);
        ASSERT_TRUE(t) << error;
        const GameObject* arrow = nullptr;
        const GameObject* clock = nullptr;
        // Walks the whole tree with a stack of its own, starting at the root, so the two objects
        // are found at whatever depth a screen has them.
        std::vector<const GameObject*> open{&t->root()};
        while (!open.empty()) {
            const GameObject* o = open.back();
            open.pop_back();
            if (o->name() == "DirectionArrow") arrow = o;
            if (o->name() == "Clock") clock = o;
            for (const GameObject* c : o->children()) open.push_back(c);
        }
        ASSERT_TRUE(arrow && clock);
        const auto* a = arrow->getComponent<RectTransform>();
        const auto* c = clock->getComponent<RectTransform>();
        ASSERT_TRUE(a && c);
        EXPECT_EQ(a->anchorMin, Vec2(0.5f, 1.f)) << "top centre, like the clock";
        EXPECT_EQ(a->anchorMin, c->anchorMin);
        // Both are anchored at the top centre, where positions below the edge are negative; half
        // the height added or taken away turns the middle into the top or bottom edge.
        const float arrowTop = a->anchoredPosition.y + a->sizeDelta.y / 2;
        const float clockBottom = c->anchoredPosition.y - c->sizeDelta.y / 2;
        EXPECT_LT(arrowTop, clockBottom) << "under the clock";
        // Half of a 1080 high screen puts the middle at -540; the arrow has to stay above that by
        // at least its own height.
        EXPECT_GT(a->anchoredPosition.y, -1080.f / 2 + a->sizeDelta.y)
            << "in the upper half, above the vehicle";
        const auto* d = arrow->getComponent<hud::TurnDistance>();
        ASSERT_TRUE(d);
        const Text* label = d->distanceText.get();
        ASSERT_TRUE(label);
        const auto* l = label->gameObject().getComponent<RectTransform>();
        // Turns the label's place into a share of the arrow's width, where 1 is the right edge. An
        // anchor at 0.5 with an offset of 80 on a width of 100 would give 1.3, clear of the arrow.
        EXPECT_GT(l->anchorMin.x + l->anchoredPosition.x / a->sizeDelta.x, 1.f) << "beside the arrow";
    }
}

}  // namespace vehicletest
