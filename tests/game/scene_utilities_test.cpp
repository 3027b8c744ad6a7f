// The small behaviours that scene objects carry to arrange, animate or tidy themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/builtin_types.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "game/presentation/ai_bike_controller.h"
#include "game/presentation/builder.h"
#include "game/presentation/debigger.h"
#include "game/presentation/demo_siren.h"
#include "game/presentation/line_controller.h"
#include "game/presentation/load_addressable_scene.h"
#include "game/presentation/presentation_types.h"
#include "game/presentation/remove_parent.h"
#include "game/presentation/rendering_object_list.h"
#include "game/presentation/rotate_with_axis.h"
#include "game/presentation/scene_node_index_changer.h"

namespace {

using engine::GameObject;
using engine::Vec3;
// At time scale 1, sixty of these steps make one second of game time; the frame counts in the
// tests below rest on that.
constexpr double kFrame = 1.0 / 60;

// Every test gets a new engine with the built-in and presentation types registered before any
// object is made.
struct Utilities : ::testing::Test {
    engine::Engine e;
    Utilities() {
        engine::registerBuiltinTypes(e);
        game::registerPresentationTypes(e.types());  // so copies carry the behaviours
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.step(kFrame);
    }
    // Names come back in sibling order, so comparing the result checks the order of the children
    // as well as their names.
    static std::vector<std::string> names(const GameObject& o) {
        std::vector<std::string> out;
        for (const GameObject* c : o.children()) out.push_back(c->name());
        return out;
    }
    static bool near(Vec3 a, Vec3 b, float eps = 1e-3f) { return glm::distance(a, b) < eps; }
};

// ---- Builder

// A static crate, so the builder's batching has something to combine.
engine::Asset<engine::Template> crate() {
    // The crate is built outside any engine and held by the template as a prototype; the objects
    // in a scene are the copies that a builder makes of it.
    auto root = std::make_shared<GameObject>("Crate");
    root->setStatic(true);
    root->addComponent<engine::MeshRenderer>();
    auto t = std::make_shared<const engine::Template>("templates/crate.json",
                                                      std::vector<std::shared_ptr<GameObject>>{root});
    return engine::Asset<engine::Template>(t, "templates/crate.json");
}

// A column or row is made for each whole number, counted from 0, that is below the size. A width
// of 2.5 gives columns 0, 1 and 2, so 3 copies with one row; a height of 0.5 still gives row 0.
// Zero and negative sizes give none.
TEST_F(Utilities, BuilderMakesAWholeColumnOrRowForEveryWholeNumberBelowTheSize) {
    struct Case {
        engine::Vec2 grid;
        std::size_t copies;
    };
    for (const Case& c : {Case{{2, 3}, 6}, Case{{2.5f, 1}, 3}, Case{{1, 0.5f}, 1}, Case{{0, 3}, 0},
                          Case{{2, 0}, 0}, Case{{-1, 2}, 0}}) {
        auto& o = e.createObject("Grid");
        auto& b = o.addComponent<game::Builder>();
        // The fields can be set after the component is added because the grid is built in the
        // first frame, not inside addComponent.
        b._blueprint = crate();
        b._grid = c.grid;
        b._offset = {4, 6};
        frames(1);
        EXPECT_EQ(o.children().size(), c.copies) << c.grid.x << " by " << c.grid.y;
        e.destroy(o);
        frames(1);
    }
}

// With 3 rows, copy number = column * 3 + row. Copy 4 is column 1, row 1, and so sits at x = 1 * 4
// and z = 1 * 6. The grid object stands away from the origin to show that the offsets are local to
// it.
TEST_F(Utilities, BuilderNamesCopiesColumnByColumnAndSpacesThemAlongXAndZ) {
    auto& o = e.createObject("Grid");
    o.transform().setPosition({100, 5, 0});
    auto& b = o.addComponent<game::Builder>();
    b._blueprint = crate();
    b._grid = {2, 3};
    b._offset = {4, 6};
    frames(1);
    ASSERT_EQ(names(o), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    const Vec3 expected[] = {{0, 0, 0}, {0, 0, 6}, {0, 0, 12}, {4, 0, 0}, {4, 0, 6}, {4, 0, 12}};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(near(o.children()[i]->transform().localPosition(), expected[i])) << "copy " << i;
    // Each column is combined for drawing as it is finished.
    for (const GameObject* c : o.children())
        EXPECT_TRUE(c->getComponent<engine::MeshRenderer>()->isBatched());

    // Building again counts from "0" again.
    b.Build();
    // A second Build adds to the children and does not replace them: 6 + 6 = 12. Names therefore
    // repeat, and the seventh child is "0" again.
    EXPECT_EQ(o.children().size(), 12u);
    EXPECT_EQ(o.children()[6]->name(), "0");
}

// ---- SceneNodeIndexChanger

TEST_F(Utilities, SceneNodeIndexChangerMovesAmongSiblingsOrWarns) {
    struct Case {
        int siblings;  // children of the parent, the mover last; 0: the mover has no parent
        int targetIndex;
        const char* warning;  // nullptr: moved
    };
    for (const Case& c : {Case{3, 0, nullptr}, Case{3, 1, nullptr}, Case{3, 2, nullptr},
                          Case{1, 0, "only one child"}, Case{0, 0, "only one child"},
                          Case{3, 3, "Invalid target index!"}, Case{3, -1, "Invalid target index!"}}) {
        // The engine is shared by the cases, so a warning left from an earlier one would break the
        // empty-history check of a successful move.
        e.log().clearHistory();
        auto& parent = e.createObject("Panel");
        for (int i = 0; i + 1 < c.siblings; ++i) e.createObject("Other" + std::to_string(i), &parent);
        GameObject& mover = e.createObject("Mover", c.siblings > 0 ? &parent : nullptr);
        mover.addComponent<game::SceneNodeIndexChanger>().targetIndex = c.targetIndex;
        const int before = mover.siblingIndex();
        frames(1);
        if (c.warning) {
            EXPECT_TRUE(e.log().contains(c.warning, engine::LogLevel::Warning))
                << c.siblings << "/" << c.targetIndex;
            EXPECT_EQ(mover.siblingIndex(), before);
        } else {
            EXPECT_TRUE(e.log().history().empty());
            EXPECT_EQ(mover.siblingIndex(), c.targetIndex);
            EXPECT_EQ(parent.children().size(), static_cast<std::size_t>(c.siblings));
        }
        e.destroy(parent);
        // Destroyed separately because in the case without a parent the mover does not go with the
        // panel.
        e.destroy(mover);
        frames(1);
    }
}

// ---- RemoveParent

TEST_F(Utilities, RemoveParentDetachesAtCreationKeepingTheWorldPose) {
    auto& parent = e.createObject("Truck");
    // The parent is both moved and turned, so the local and world poses of the child differ. A
    // detach that merely kept the local numbers would put the crate somewhere else.
    parent.transform().setPosition({10, 0, 5});
    parent.transform().setEulerAngles({0, 90, 0});

    auto& loose = e.createObject("Crate", &parent);
    loose.transform().setLocalPosition({0, 1, 2});
    // Read while the crate still has its parent, since adding the component detaches it at once.
    const Vec3 world = loose.transform().position();
    loose.addComponent<game::RemoveParent>();  // removeOnStart is on by default
    EXPECT_EQ(loose.parent(), nullptr) << "detached inside add, before any frame";
    EXPECT_TRUE(near(loose.transform().position(), world));

    // Off: it stays until asked.
    auto& held = e.createObject("Strap", &parent);
    held.transform().setLocalPosition({0, 2, 0});
    // The flag has to be cleared before the component is added: the detach happens inside
    // addComponent, so clearing it afterwards would be too late. The same pointer is the live
    // component, which is why RemoveParentT can be called on it further down.
    auto prototype = std::make_shared<game::RemoveParent>();
    prototype->removeOnStart = false;
    held.addComponent(prototype);
    frames(2);
    EXPECT_EQ(held.parent(), &parent);
    const Vec3 heldWorld = held.transform().position();
    prototype->RemoveParentT();
    EXPECT_EQ(held.parent(), nullptr);
    EXPECT_TRUE(near(held.transform().position(), heldWorld));
}

// In a copy of a tree the child leaves at once, from where the copy put it, and outlives the
// copy's root.
TEST_F(Utilities, RemoveParentInACopyLeavesTheCopyWhereItWasPlaced) {
    auto& source = e.createObject("Effect");
    auto& spark = e.createObject("Spark", &source);
    spark.transform().setLocalPosition({0, 0, 3});
    auto prototype = std::make_shared<game::RemoveParent>();
    prototype->removeOnStart = false;  // the source keeps its child
    spark.addComponent(prototype);
    prototype->removeOnStart = true;  // copies take it as it stands now

    auto& host = e.createObject("Host");
    host.transform().setPosition({20, 0, 0});
    // The source stands at the origin and the copy goes under a host at x = 20, so the spark with
    // local position {0, 0, 3} must end at {20, 0, 3}. Had it detached before the copy was placed,
    // it would be left at {0, 0, 3}.
    GameObject& copy = e.instantiate(source, &host);
    EXPECT_TRUE(copy.children().empty());
    GameObject* loose = nullptr;
    // The copied spark is no longer under the copy's root, so it is looked up by name among all
    // objects, leaving out the source's own spark.
    for (GameObject* o : e.allObjects())
        if (o->name() == "Spark" && o != &spark) loose = o;
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_TRUE(near(loose->transform().position(), {20, 0, 3}));
    // The reference turns null if its object is destroyed, so it shows after the frame whether the
    // spark went down with the host and the copy under it.
    const engine::Ref<GameObject> alive(loose);
    e.destroy(host);
    frames(1);
    EXPECT_TRUE(alive);
    EXPECT_EQ(spark.parent(), &source);
}

// ---- RotateWith_Axis

TEST_F(Utilities, RotateWithAxisTurnsAFixedStepPerFrameWhateverTheTimeScale) {
    auto& spinner = e.createObject("Badge");
    spinner.addComponent<game::RotateWith_Axis>().Axies = {0, 3, 0};
    auto& coin = e.createObject("CoinIcon");
    coin.setTag("Coins");
    coin.addComponent<game::RotateWith_Axis>().Axies = {0, 30, 0};

    frames(10);
    EXPECT_NEAR(spinner.transform().eulerAngles().y, 30, 1e-2);
    e.setTimeScale(0);  // paused: it turns on, by frames, not by game time
    frames(10);
    EXPECT_NEAR(spinner.transform().eulerAngles().y, 60, 1e-2);
    e.setTimeScale(2);
    e.step(0.2);  // a long frame turns no further than a short one
    EXPECT_NEAR(spinner.transform().eulerAngles().y, 63, 1e-2);

    // Tagged "Coins": held at the angles, never spinning.
    EXPECT_NEAR(coin.transform().eulerAngles().y, 30, 1e-2);
}

TEST_F(Utilities, RotateWithAxisTurnsAboutItsOwnAxes) {
    auto& o = e.createObject("Badge");
    // Tipped by 90 degrees about X, its forward axis is vertical. A turn about the world's up
    // would leave that axis where it is, so the two orders of multiplication below give clearly
    // different results.
    o.transform().setEulerAngles({90, 0, 0});  // tipped over: its own up lies along the world
    const engine::Quat start = o.transform().rotation();
    o.addComponent<game::RotateWith_Axis>().Axies = {0, 45, 0};
    frames(1);
    const engine::Quat turn = engine::quatFromEuler({0, 45, 0});
    EXPECT_TRUE(near(o.transform().forward(), (start * turn) * engine::kForward));
    EXPECT_FALSE(near(o.transform().forward(), (turn * start) * engine::kForward))
        << "not about the world's up";
}

// ---- AIBikeController

struct Ride : Utilities {
    // The bike and its controller are ready before the test body runs, but the waypoint list is
    // empty. Tests add waypoints before stepping frames, except where the missing list is the
    // point.
    GameObject& bike = e.createObject("Bike");
    game::AIBikeController& ai = bike.addComponent<game::AIBikeController>();
    // Appends to the list, so the order of the calls is the order of the ride. The object is
    // returned for a test that needs to destroy it later.
    GameObject& waypoint(Vec3 at) {
        // Appended, not "W" + to_string(...): gcc 12 at -O3 warns falsely (-Wrestrict) on that.
        std::string name = "W";
        name += std::to_string(ai.waypoints.size());
        auto& w = e.createObject(name);
        w.transform().setPosition(at);
        ai.waypoints.emplace_back(&w);
        return w;
    }
};

TEST_F(Ride, BikeRidesThroughItsWaypointsAndWrapsToTheFirst) {
    waypoint({0, 0, 10});
    waypoint({10, 0, 10});
    waypoint({10, 0, 0});
    // Holds the starting index and then each change, sampled once a frame. Seven entries mean six
    // changes, which is two full rounds of three waypoints.
    std::vector<int> order{ai.currentWaypointIndex};
    // The sides add up to about 34 units, so a lap at 5 units a second takes about 7 seconds, and
    // 30 seconds leave ample room for the two laps required below.
    for (int i = 0; i < 60 * 30; ++i) {
        frames(1);
        if (ai.currentWaypointIndex != order.back()) order.push_back(ai.currentWaypointIndex);
    }
    // 5 units a second around a 10 by 10 triangle: several laps in 30 s, always in order.
    ASSERT_GE(order.size(), 7u);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], static_cast<int>(i % 3)) << "step " << i;
}

TEST_F(Ride, BikeMovesInGameTimeAtItsSpeed) {
    // The waypoint is 100 units ahead, so the bike cannot reach it in the one second tested and
    // rides straight along Z. Unlike RotateWith_Axis, it stops when the time scale is 0.
    waypoint({0, 0, 100});
    frames(60);
    EXPECT_NEAR(bike.transform().position().z, 5, 0.05);
    e.setTimeScale(0);
    frames(60);
    EXPECT_NEAR(bike.transform().position().z, 5, 0.05);
}

TEST_F(Ride, BikeWithOneWaypointKeepsCirclingItWithoutAdvancing) {
    waypoint({0, 0, 3});
    bool reached = false;
    float farthest = 0;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        EXPECT_EQ(ai.currentWaypointIndex, 0);
        const float d = glm::distance(bike.transform().position(), Vec3(0, 0, 3));
        reached = reached || d < 0.5f;
        // The distance counts from the first arrival on. The bike starts 3 units away, so counting
        // earlier would break the upper bound of 3.
        if (reached) farthest = std::max(farthest, d);
    }
    EXPECT_TRUE(reached);
    EXPECT_GT(farthest, 0.5f) << "it rides on past the waypoint and turns back toward it";
    EXPECT_LT(farthest, 3.f);
}

TEST_F(Ride, BikeWithoutWaypointsWarnsAndStaysPut) {
    frames(3);
    EXPECT_TRUE(e.log().contains("No waypoints assigned!", engine::LogLevel::Warning));
    EXPECT_TRUE(near(bike.transform().position(), Vec3(0)));
    // A waypoint destroyed under it holds it still rather than crashing.
    auto& w = waypoint({0, 0, 10});
    // The list keeps its entry, whose reference no longer points to an object after the frame. The
    // controller has to cope with that as well as with an empty list.
    e.destroy(w);
    frames(1);  // gone at the end of this frame
    // Taken after the frame in which the waypoint goes, since the bike may still have moved toward
    // it during that frame.
    const Vec3 at = bike.transform().position();
    frames(3);
    EXPECT_TRUE(near(bike.transform().position(), at));
}

// ---- DemoSiren

TEST(DemoSirenSteps, FollowTheSecondsAndTwentieths) {
    using M = game::DemoSiren::SirenMode;
    struct Case {
        M mode;
        double time;
        // Expected target of each side, or -1 when the side is left alone; rate 50 fast, 10 slow.
        float redTarget, redRate, blueTarget, blueRate;
    };
    const Case cases[] = {
        {M::Off, 0.0, 0, 50, 0, 50},  {M::Off, 1.51, 0, 50, 0, 50},
        {M::On, 0.0, 1, 50, -1, 0},    // even second, t = 0
        {M::On, 0.16, 1, 50, -1, 0},   // t = 3
        {M::On, 0.06, 0, 10, 0, 10},   // t = 1
        {M::On, 0.12, 0, 10, 0, 10},   // t = 2
        {M::On, 1.05, 0, 10, 1, 50},   // odd second, t = 21
        {M::On, 1.0, 0, 10, 0, 10},    // t = 20: not a multiple of 3
        {M::On, 2.1, 1, 50, -1, 0},    // t = 42, even second
        {M::On, 3.999, 0, 10, 0, 10},  // t = 79
        {M::On, 3.9, 0, 10, 1, 50},    // t = 78, odd second
    };
    for (const Case& c : cases) {
        const auto s = game::DemoSiren::stepsFor(c.mode, c.time);
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.time);
        ASSERT_TRUE(s.red.move);
        EXPECT_EQ(s.red.target, c.redTarget);
        EXPECT_EQ(s.red.rate, c.redRate);
        EXPECT_EQ(s.blue.move, c.blueTarget >= 0);
        if (s.blue.move) {
            EXPECT_EQ(s.blue.target, c.blueTarget);
            EXPECT_EQ(s.blue.rate, c.blueRate);
        }
    }
    // A mode value that is neither Off nor On moves neither side, whereas Off actively drives both
    // to 0.
    const auto other = game::DemoSiren::stepsFor(static_cast<M>(2), 0.0);
    EXPECT_FALSE(other.red.move || other.blue.move);
}

TEST_F(Utilities, DemoSirenFlashesRedInEvenSecondsBlueInOddAndFadesOutWhenOff) {
    auto& car = e.createObject("DisplayCar");
    auto& red = e.createObject("SirenRed", &car).addComponent<engine::Light>();
    // The renderer sits on the same object as the red light, and its emission is expected to rise
    // and fall with that light. The blue light has no renderer, so a light without a lens is
    // covered too.
    auto& redLens = red.gameObject().addComponent<engine::MeshRenderer>();
    red.setColour({1, 0, 0, 1});
    auto& blue = e.createObject("SirenBlue", &car).addComponent<engine::Light>();
    red.setIntensity(0);
    blue.setIntensity(0);
    auto& siren = car.addComponent<game::DemoSiren>();
    siren.redLights.emplace_back(&red);
    siren.blueLights.emplace_back(&blue);

    // These 30 frames also set the clock: the siren is switched on at 0.5 seconds, so the next 30
    // frames stay within the even second and the 60 after them cover the odd one.
    frames(30);  // off by default
    EXPECT_EQ(red.intensity(), 0);
    siren.sirenMode = game::DemoSiren::SirenMode::On;
    float redPeak = 0, bluePeak = 0;
    for (int i = 0; i < 30; ++i) {  // into the first second: even
        frames(1);
        redPeak = std::max(redPeak, red.intensity());
        bluePeak = std::max(bluePeak, blue.intensity());
    }
    EXPECT_GT(redPeak, 0.9f);
    EXPECT_EQ(bluePeak, 0);
    EXPECT_GT(redLens.emission().r, 0.f) << "the lens glows with its light";
    redPeak = 0;
    for (int i = 0; i < 60; ++i) {  // the second second: odd
        frames(1);
        // Red fades at the slow rate, so its first 21 frames, about a third of a second, are left
        // out of the peak. Blue is watched from the first frame.
        if (i > 20) redPeak = std::max(redPeak, red.intensity());
        bluePeak = std::max(bluePeak, blue.intensity());
    }
    EXPECT_GT(bluePeak, 0.9f);
    EXPECT_LT(redPeak, 0.05f) << "red fades out slowly in the odd second";

    siren.sirenMode = game::DemoSiren::SirenMode::Off;
    // Six frames are a tenth of a second, which is enough because Off fades both sides at rate 50
    // and not at the slow rate 10.
    frames(6);
    EXPECT_LT(red.intensity(), 0.01f);
    EXPECT_LT(blue.intensity(), 0.01f);
    EXPECT_LT(redLens.emission().r, 0.01f);
}

// ---- Debigger and LoadAddressableScene

TEST_F(Utilities, LogSwitchesTurnTheLogOffUnlessDebuggingAndTheSceneKeepsTheScreenAwake) {
    struct Case {
        bool scene;  // LoadAddressableScene, else Debigger
        bool debug;
        bool logAfter;
    };
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, false},
                          Case{true, true, true}}) {
        // Both settings belong to the engine that the cases share, so each case starts from a log
        // that is on and a timeout of 30. A result of 30 then shows that Debigger left the timeout
        // alone.
        e.log().setEnabled(true);
        e.app().setSleepTimeout(30);
        auto& o = e.createObject("Boot");
        if (c.scene) {
            auto p = std::make_shared<game::LoadAddressableScene>();
            // IsDebug is set before the component is added because the switch takes effect inside
            // addComponent; the checks below run without stepping a frame.
            p->IsDebug = c.debug;
            o.addComponent(p);
        } else {
            auto p = std::make_shared<game::Debigger>();
            p->IsDebug = c.debug;
            o.addComponent(p);
        }
        EXPECT_EQ(e.log().enabled(), c.logAfter) << c.scene << c.debug;
        EXPECT_EQ(e.app().sleepTimeout(), c.scene ? -1 : 30) << c.scene << c.debug;
        e.destroy(o);
        frames(1);
    }
}

// ---- LineController

TEST_F(Utilities, LineControllerDrawsThroughThePointsOnceAtStart) {
    auto& a = e.createObject("A");
    a.transform().setPosition({1, 0, 0});
    auto& holder = e.createObject("Holder");
    holder.transform().setPosition({0, 0, 5});
    auto& b = e.createObject("B", &holder);
    // The local position differs from the world position {0, 2, 5} because of the holder, so the
    // second point shows that the line is drawn through world positions.
    b.transform().setLocalPosition({0, 2, 0});

    auto& o = e.createObject("Wire");
    auto& line = o.addComponent<engine::LineRenderer>();
    auto& lc = o.addComponent<game::LineController>();
    // The line renderer on the same object is found as soon as the controller is added, before any
    // frame.
    EXPECT_EQ(lc.Lr.get(), &line);
    lc.Points = {engine::Ref<GameObject>(&a), engine::Ref<GameObject>(&b)};
    frames(1);
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_TRUE(near(line.position(0), {1, 0, 0}));
    EXPECT_TRUE(near(line.position(1), {0, 2, 5}));
    a.transform().setPosition({9, 9, 9});
    frames(1);
    EXPECT_TRUE(near(line.position(0), {1, 0, 0})) << "drawn once";
}

// ---- RenderingObjectList

TEST_F(Utilities, RenderingObjectListKeepsWhatWasEverSeenAndWhatNeverWas) {
    e.service<engine::RenderScene>();
    auto& cam = e.createObject("Camera");
    auto& camera = cam.addComponent<engine::Camera>();  // at the origin, looking along +Z
    // Clears bit 5 of the mask, so layer 5 is not drawn by this camera while the other layers are.
    camera.setCullingMask(~(1 << 5));

    auto& ahead = e.createObject("Ahead");
    ahead.transform().setPosition({0, 0, 10});
    ahead.addComponent<engine::MeshRenderer>();
    auto& behind = e.createObject("Behind");
    behind.transform().setPosition({0, 0, -10});
    behind.addComponent<engine::MeshRenderer>();
    // In view, but one of its two renderers is on a layer the camera does not draw.
    auto& split = e.createObject("Split");
    split.transform().setPosition({3, 0, 10});
    split.addComponent<engine::MeshRenderer>();
    split.addComponent<engine::MeshRenderer>().setLayer(5);

    auto& diag = e.createObject("Diagnostics");
    auto& list = diag.addComponent<game::RenderingObjectList>();
    list.visibleobject.emplace_back(&behind);  // whatever the editor left is cleared at start

    // Counts entries where a yes or no would do for presence, so that an object listed twice also
    // fails the checks for 1.
    auto count = [](const std::vector<engine::Ref<GameObject>>& l, const GameObject& o) {
        return std::count_if(l.begin(), l.end(), [&](const auto& r) { return r.get() == &o; });
    };
    // Frame 1 reads the flags before anything was drawn: nothing seen yet.
    frames(1);
    EXPECT_TRUE(list.visibleobject.empty());
    // Three objects with four renderers give three entries: the split object is listed once
    // although neither of its renderers has been seen.
    EXPECT_EQ(list.invisibleobject.size(), 3u);
    // Frame 2 reads what frame 1 drew.
    frames(1);
    EXPECT_EQ(count(list.visibleobject, ahead), 1);
    EXPECT_EQ(count(list.invisibleobject, ahead), 0);
    EXPECT_EQ(count(list.invisibleobject, behind), 1);
    // Its drawn renderer puts it on the visible list while the one on layer 5 still counts as
    // unseen. By the next frame it has left the invisible list.
    EXPECT_EQ(count(list.visibleobject, split), 1);
    EXPECT_EQ(count(list.invisibleobject, split), 1)
        << "first seen while another renderer is not: both, this frame";
    frames(1);
    EXPECT_EQ(count(list.visibleobject, split), 1);
    EXPECT_EQ(count(list.invisibleobject, split), 0);

    cam.transform().setEulerAngles({0, 180, 0});
    // Two frames are needed: the first draws the turned view, and the second reads the flags which
    // that drawing left.
    frames(2);
    EXPECT_EQ(count(list.visibleobject, behind), 1);
    EXPECT_EQ(count(list.invisibleobject, behind), 0);
    EXPECT_EQ(count(list.visibleobject, ahead), 1) << "once seen, always listed";
    EXPECT_EQ(list.visibleobject.size(), 3u);
    EXPECT_TRUE(list.invisibleobject.empty());
}

}  // namespace
