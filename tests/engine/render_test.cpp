/*
 * Builds small scenes in an engine, advances them by single frames and checks the draw lists that
 * come out: which cameras draw and in what order, what they see, how static meshes are combined,
 * and which lines and lights are passed on. A test sets up its objects first and then calls step,
 * which rebuilds what the scene's frame returns, so the tests step again after a change before
 * they read the frame. Each fixture test gets its own engine. The camera conversions and the
 * built-in meshes are checked directly, without a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/builtin_types.h"
#include "engine/core/engine.h"
#include "engine/render/render_scene.h"

using namespace engine;

namespace {

constexpr Vec2 kScreen{1280, 720};

struct RenderFixture : ::testing::Test {
    Engine engine;
    // Members are initialised in the order of declaration, so the engine has to stay above this
    // reference, which is taken from it.
    RenderScene& scene = engine.service<RenderScene>();

    Camera& camera(const std::string& name, Vec3 position, Vec3 euler = Vec3(0), float depth = 0) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        auto& c = o.addComponent<Camera>();
        c.setDepth(depth);
        return c;
    }
    MeshRenderer& box(const std::string& name, Vec3 position, GameObject* parent = nullptr,
                      Color colour = Color(1)) {
        auto& o = engine.createObject(name, parent);
        o.transform().setPosition(position);
        auto& r = o.addComponent<MeshRenderer>();
        r.setColour(colour);
        return r;
    }
    std::size_t instances(const CameraDraw& d) {
        std::size_t n = 0;
        for (const auto& g : d.groups) n += g.instances.size();
        return n;
    }
};

}  // namespace

// Created as Main 2, Sky -1, Off 5, Map 0 and Tie 2, the cameras must come out by depth as -1, 0,
// 2, 2. Main and Tie have the same depth and keep the order in which they were created; the
// disabled Off is left out.
TEST_F(RenderFixture, ActiveCamerasDrawInDepthOrderHighestLast) {
    camera("Main", Vec3(0), Vec3(0), 2);
    camera("Sky", Vec3(0), Vec3(0), -1);
    auto& off = camera("Off", Vec3(0), Vec3(0), 5);
    camera("Map", Vec3(0, 100, 0), Vec3(90, 0, 0), 0).setTargetTexture("minimap");
    camera("Tie", Vec3(0), Vec3(0), 2);
    off.setEnabled(false);
    engine.step(1.0 / 60);

    std::vector<std::string> order;
    for (const auto& d : scene.frame().cameras) order.push_back(d.camera->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"Sky", "Map", "Main", "Tie"}));
    EXPECT_EQ(scene.frame().cameras[1].target, "minimap");
    EXPECT_EQ(scene.frame().cameras[1].size, Vec2(512, 512));

    off.setEnabled(true);
    engine.step(1.0 / 60);
    EXPECT_EQ(scene.frame().cameras.back().camera->gameObject().name(), "Off");
}

TEST_F(RenderFixture, ScreenAndWorldPointsRoundTripForEveryKindOfCamera) {
    struct Case {
        const char* what;
        bool ortho;
        Vec3 euler;
        Vec4 viewport;
    };
    const Case cases[] = {
        {"perspective", false, Vec3(0), Vec4(0, 0, 1, 1)},
        {"perspective turned", false, Vec3(20, 135, 10), Vec4(0, 0, 1, 1)},
        {"perspective corner", false, Vec3(-10, 40, 0), Vec4(0.75f, 0.1f, 0.25f, 0.3f)},
        {"orthographic from above", true, Vec3(90, 0, 0), Vec4(0, 0, 1, 1)},
        {"orthographic corner", true, Vec3(90, 30, 0), Vec4(0.6f, 0.6f, 0.4f, 0.4f)},
    };
    for (const auto& c : cases) {
        Camera& cam = camera(c.what, Vec3(3, 40, -7), c.euler);
        cam.setOrthographic(c.ortho);
        cam.setOrthographicSize(30);
        cam.setViewport(c.viewport);
        const Vec4 rect = cam.pixelRect(kScreen);
        for (Vec3 px : {Vec3(rect.x + 10, rect.y + 20, 5), Vec3(rect.x + rect.z / 2, rect.y + rect.w / 2, 50),
                        Vec3(rect.x + rect.z - 1, rect.y + rect.w - 3, 300)}) {
            const Vec3 world = cam.screenToWorldPoint(px, kScreen);
            const Vec3 back = cam.worldToScreenPoint(world, kScreen);
            EXPECT_NEAR(back.x, px.x, 1e-2) << c.what;
            EXPECT_NEAR(back.y, px.y, 1e-2) << c.what;
            EXPECT_NEAR(back.z, px.z, 1e-2) << c.what;
            // The ray through the pixel passes through the same world point.
            const Ray ray = cam.screenPointToRay({px.x, px.y}, kScreen);
            // Dividing the cross product by the length leaves the sine of the angle between the
            // ray and the point, so one tolerance fits near and far points alike.
            const Vec3 toWorld = world - ray.origin;
            EXPECT_NEAR(glm::length(glm::cross(ray.direction, toWorld)) / glm::length(toWorld), 0, 1e-4)
                << c.what;
            // And the renderer's matrices put it on the same pixel.
            const Vec4 clip = cam.viewProjection(kScreen) * Vec4(world, 1);
            // The divide by w gives -1 to 1 across the view on both axes with y pointing up, while
            // screen y grows downwards. Hence the 1 - ndc.y below: a y of 1 lands on the top edge
            // rect.y, and 0 in the middle.
            const Vec2 ndc = Vec2(clip) / clip.w;
            EXPECT_NEAR(rect.x + (ndc.x + 1) / 2 * rect.z, px.x, 0.05) << c.what;
            EXPECT_NEAR(rect.y + (1 - ndc.y) / 2 * rect.w, px.y, 0.05) << c.what;
        }
    }
    // Screen y grows downwards, x to the right: the top-left pixel lies up and to the left.
    Camera& plain = camera("Plain", Vec3(0));
    const Vec3 topLeft = plain.screenToWorldPoint(Vec3(0, 0, 10), kScreen);
    EXPECT_LT(topLeft.x, 0);
    EXPECT_GT(topLeft.y, 0);
    // The z of a screen point is measured along the view axis and not along the slanted ray, so
    // even for a corner pixel the world z is 10.
    EXPECT_NEAR(topLeft.z, 10, 1e-4);
    EXPECT_NEAR(glm::length(plain.screenPointToRay(kScreen / 2.f, kScreen).direction - kForward), 0, 1e-5);
}

TEST_F(RenderFixture, VisibilityFollowsViewVolumesAndCullingMasks) {
    constexpr int kMarkers = 8;
    Camera& main = camera("Main", Vec3(0, 2, 0));
    // The two masks are opposites: this one passes all layers but 8, the map's passes only layer
    // 8, so no box can reach both cameras.
    main.setCullingMask(~(1 << kMarkers));
    Camera& map = camera("Minimap", Vec3(0, 100, 0), Vec3(90, 0, 0), 1);
    map.setOrthographic(true);
    map.setOrthographicSize(50);
    map.setCullingMask(1 << kMarkers);
    map.setTargetTexture("minimap");

    auto& ahead = box("Ahead", Vec3(0, 2, 20));
    auto& behind = box("Behind", Vec3(0, 2, -20));
    auto& farAway = box("Far", Vec3(0, 2, 5000));
    auto& marker = box("Marker", Vec3(10, 0, -10));
    marker.setLayer(kMarkers);
    auto& hidden = box("Hidden", Vec3(0, 2, 10));
    engine.step(1.0 / 60);

    EXPECT_TRUE(ahead.isVisible());
    EXPECT_FALSE(behind.isVisible()) << "behind the main camera, and not a marker for the minimap";
    EXPECT_FALSE(farAway.isVisible());
    EXPECT_TRUE(marker.isVisible());
    EXPECT_TRUE(hidden.isVisible());
    const auto& cams = scene.frame().cameras;
    ASSERT_EQ(cams.size(), 2u);
    EXPECT_EQ(instances(cams[0]), 2u);  // Ahead and Hidden
    EXPECT_EQ(instances(cams[1]), 1u);  // the marker only
    EXPECT_EQ(cams[1].groups[0].instances[0].world[3], Vec4(10, 0, -10, 1));

    hidden.gameObject().setActive(false);
    main.gameObject().transform().setEulerAngles(Vec3(0, 180, 0));  // turn round
    engine.step(1.0 / 60);
    EXPECT_FALSE(hidden.isVisible()) << "an inactive renderer is never visible";
    EXPECT_FALSE(ahead.isVisible());
    EXPECT_TRUE(behind.isVisible());
    EXPECT_EQ(instances(scene.frame().cameras[0]), 1u);

    engine.destroy(behind.gameObject());
    engine.step(1.0 / 60);
    engine.step(1.0 / 60);
    EXPECT_EQ(instances(scene.frame().cameras[0]), 0u);
}

TEST_F(RenderFixture, DrawDistanceLeavesDetailOutByTheNearestOfItsBoundsButNotFromAMap) {
    registerBuiltinTypes(engine);
    Camera& main = camera("Main", Vec3(0, 0, 0));
    // The length of (0.5, 0.5, 0.5) is about 0.866, so with a draw distance of 50 the cut lies at
    // z 50.866: the box at 50.856 is seen, the one at 50.876 is not.
    const float half = glm::length(Vec3(0.5f));  // a unit cube's bounding radius
    struct Case {
        float z, drawDistance;
        bool seen;
    };
    const Case cases[] = {
        {30, 0, true},  // no draw distance: as far as the view reaches
        {40, 50, true},
        {50 + half - 0.01f, 50, true},  // its bounds' nearest point just inside
        {50 + half + 0.01f, 50, false},
        {400, 50, false},  // another batching cell
    };
    auto& city = engine.createObject("City");
    std::vector<MeshRenderer*> boxes;
    for (const Case& c : cases) {
        auto& r = box("Detail", Vec3(0, 0, c.z), &city);
        r.setDrawDistance(c.drawDistance);
        r.gameObject().setStatic(true);
        boxes.push_back(&r);
    }
    city.addComponent<StaticBatchRoot>();
    engine.step(1.0 / 60);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->isVisible(), cases[i].seen) << "box at z " << cases[i].z;

    // Batches keep their members' draw distance, from their own bounds: the near cell's detail
    // (apart from what has none) draws whole, the far cell's not at all.
    ASSERT_EQ(scene.batches().size(), 3u);
    // Follows the camera's batch indices into the frame's batch list and from there to the
    // members. The answer can differ from isVisible: the fourth box is past its own draw distance
    // and not visible, yet it is drawn, since its batch reaches from z 39.5 to about 51.4 and is
    // drawn as a whole.
    auto drawn = [&](const MeshRenderer& member) {
        for (std::uint32_t b : scene.frame().cameras[0].batches)
            for (const auto& m : scene.frame().batches[b].batch->members)
                if (m.renderer.get() == &member) return true;
        return false;
    };
    EXPECT_TRUE(drawn(*boxes[0]));
    EXPECT_TRUE(drawn(*boxes[3])) << "with the rest of its batch, whose bounds are near";
    EXPECT_FALSE(drawn(*boxes[4]));

    // A map from above shows the whole of what it covers; the main view, turned away, nothing.
    main.gameObject().transform().setEulerAngles(Vec3(0, 180, 0));
    Camera& map = camera("Map", Vec3(0, 100, 200), Vec3(90, 0, 0), 1);
    map.setOrthographic(true);
    // With a half height of 250 around z 200 the map covers z -50 to 450, so all five boxes, from
    // 30 to 400, are inside. It hangs 100 units above them, more than the draw distance of 50 that
    // four of them have, and still shows them.
    map.setOrthographicSize(250);
    engine.step(1.0 / 60);
    for (auto* r : boxes) EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(scene.frame().cameras[1].batches.size(), 3u);
}

TEST_F(RenderFixture, StaticBatchingCombinesStaticMeshesByColourAndCellAndLeavesTheRestAlone) {
    registerBuiltinTypes(engine);
    camera("Main", Vec3(0, 50, -100), Vec3(20, 0, 0));
    auto& city = engine.createObject("City");
    const Color grey(0.5f, 0.5f, 0.5f, 1), white(1);
    std::vector<MeshRenderer*> statics;
    auto blocks = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            // Forty blocks make a row, 3 units apart: block 45 stands at x 15, z 3. Every third
            // block is white, the first included, and every hundredth is a cylinder, so the
            // thousand blocks hold 990 cubes and 10 cylinders.
            auto& r = box("Block", Vec3(i % 40 * 3, 0, i / 40 * 3), &city, i % 3 ? grey : white);
            r.gameObject().setStatic(true);
            if (i % 100 == 0) r.setMesh("cylinder");
            statics.push_back(&r);
        }
    };
    blocks(0, 500);
    // Gates in the middle of the city, switched off for now.
    auto& gates = engine.createObject("Gates", &city);
    // Created between the two runs of blocks, so its geometry falls in the middle of its batch and
    // not at an end. That is what makes switching it off cut the batch's range into two. An
    // inactive object is combined all the same, only not drawn.
    auto& gate = box("Gate", Vec3(5, 0, 5), &gates, grey);
    gate.gameObject().setStatic(true);
    gates.setActive(false);
    blocks(500, 1000);
    std::vector<MeshRenderer*> moving;
    for (int i = 0; i < 10; ++i) moving.push_back(&box("Car", Vec3(i * 4, 0, 10), &city, grey));

    auto& root = city.addComponent<StaticBatchRoot>();
    (void)root;
    engine.step(1.0 / 60);  // combined at start, drawn in the same frame

    // Two colours in each of four cells: the blocks reach past x = 60 and z = 60, half a cell.
    EXPECT_EQ(scene.batches().size(), 8u);
    EXPECT_TRUE(gate.isBatched());
    for (auto* r : moving) EXPECT_FALSE(r->isBatched());
    const FrameDrawData& f = scene.frame();
    ASSERT_EQ(f.cameras.size(), 1u);
    EXPECT_EQ(instances(f.cameras[0]), 10u) << "only the moving cars draw as instances";
    EXPECT_EQ(f.cameras[0].batches.size(), 8u);
    EXPECT_EQ(f.cameras[0].opaque.size(), 9u) << "the batches and the cars' group, in one order";
    std::size_t indices = 0;
    for (const auto& b : scene.batches()) indices += b->mesh.indices.size();
    const std::size_t cube = buildPrimitive(MeshKind::Cube).indices.size();
    const std::size_t cyl = buildPrimitive(MeshKind::Cylinder).indices.size();
    EXPECT_EQ(indices, 990 * cube + 10 * cyl + cube);
    for (const auto& d : f.batches)
        EXPECT_EQ(d.ranges.size(), (d.batch->colour == grey && d.batch->cell == BatchCell{0, 0}) ? 2u : 1u)
            << "the inactive gate splits its batch's range";

    // Batched geometry is in world space: the grey batch of the first cell starts with the cube
    // of block 1 at (3, 0, 0).
    const auto& greyBatch =
        **std::find_if(scene.batches().begin(), scene.batches().end(), [&](const auto& b) {
            return b->colour == grey && b->cell == BatchCell{0, 0};
        });
    // Block 0 is white, so block 1 is the first grey one. Its centre (3, 0, 0) plus the cube's
    // first corner (0.5, -0.5, -0.5) gives this point.
    EXPECT_EQ(greyBatch.mesh.positions[0], Vec3(3.5f, -0.5f, -0.5f));

    gates.setActive(true);
    engine.step(1.0 / 60);
    // Switching the gates on needs no new combining: the gate's indices were in the batch all
    // along, so the two ranges join into one.
    for (const auto& d : scene.frame().batches) EXPECT_EQ(d.ranges.size(), 1u);
    EXPECT_EQ(StaticBatchRoot::combine(city), 0) << "combining again finds nothing new";

    // A copy of a batched object is a new renderer, not part of the batch.
    auto& copy = engine.instantiate(statics[1]->gameObject());
    EXPECT_FALSE(copy.getComponent<MeshRenderer>()->isBatched());
    engine.destroy(city);
    engine.step(1.0 / 60);
    engine.step(1.0 / 60);
    EXPECT_TRUE(scene.batches().empty());
}

TEST_F(RenderFixture, OpaqueDrawsComeNearToFarWithWhatSurroundsTheCameraLargestLast) {
    registerBuiltinTypes(engine);
    camera("Main", Vec3(0, 2, 0));  // looking along +z
    auto& city = engine.createObject("City");
    auto statics = [&](const char* name, Vec3 position, Vec3 scale) {
        auto& r = box(name, position, &city);
        r.gameObject().transform().setLocalScale(scale);
        r.gameObject().setStatic(true);
        return &r;
    };
    // Built far to near, so that the order is the sorting's and not the building's.
    statics("Far", Vec3(0, 0, 480), Vec3(4));
    statics("Middle", Vec3(0, 0, 240), Vec3(4));
    statics("Ground", Vec3(0, -0.5f, 0), Vec3(900, 1, 900));  // larger than a cell: its own batch
    statics("Kerb", Vec3(3, 0, 3), Vec3(1));                  // the camera's own cell
    auto& car = box("Car", Vec3(0, 0, 120));
    city.addComponent<StaticBatchRoot>();
    engine.step(1.0 / 60);
    ASSERT_EQ(scene.batches().size(), 4u);

    const CameraDraw& d = scene.frame().cameras.at(0);
    std::vector<Vec3> order;  // the centre of each draw's bounds
    // The index points into a different list for each kind: a group is looked up in this camera's
    // own groups, a batch in the list shared by the whole frame.
    for (const OpaqueDraw& o : d.opaque) {
        if (o.kind == OpaqueDraw::Kind::Group)
            order.push_back(Vec3(d.groups.at(o.index).instances.at(0).world[3]));
        else
            order.push_back(scene.frame().batches.at(o.index).batch->bounds.centre);
    }
    ASSERT_EQ(order.size(), 5u);
    EXPECT_NEAR(order[0].z, 3, 0.01) << "the kerb next to the camera";
    EXPECT_NEAR(order[1].z, 120, 0.01) << "the car";
    EXPECT_NEAR(order[2].z, 240, 0.01);
    EXPECT_NEAR(order[3].z, 480, 0.01);
    // By centre distance alone the ground would come first: its centre is 2.5 from the camera at
    // (0, 2, 0), the kerb's about 4.7. Drawn last, a large surface costs less, since the depth
    // test can reject the pixels that nearer things already cover.
    EXPECT_NEAR(order[4].y, -0.5, 0.01)
        << "the ground the camera stands over, its centre nearest, comes last";
    (void)car;
}

TEST_F(RenderFixture, LinesAndLightsReachTheFrame) {
    camera("Main", Vec3(0));
    auto& route = engine.createObject("Route");
    route.transform().setPosition(Vec3(0, 0, 10));
    auto& line = route.addComponent<LineRenderer>();
    // The points are now relative to the object at (0, 0, 10). Point 0 is never set and stays at
    // the local origin, so it reaches the frame as (0, 0, 10), and (1, 0, 1) becomes (1, 0, 11).
    line.setUseWorldSpace(false);
    line.setPositionCount(3);
    line.setPosition(1, Vec3(1, 0, 0));
    line.setPosition(2, Vec3(1, 0, 1));
    line.setPosition(7, Vec3(9));  // ignored
    auto& lamp = engine.createObject("Lamp").addComponent<Light>();
    lamp.setType(LightType::Point);
    lamp.setIntensity(0.25f);
    engine.step(1.0 / 60);
    const auto& f = scene.frame();
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].points, (std::vector<Vec3>{{0, 0, 10}, {1, 0, 10}, {1, 0, 11}}));
    EXPECT_EQ(f.cameras[0].lines.size(), 1u);
    ASSERT_EQ(f.lights.size(), 1u);
    EXPECT_EQ(f.lights[0].type, LightType::Point);
    EXPECT_EQ(f.lights[0].intensity, 0.25f);
}

// Every triangle of every built-in mesh winds the same way relative to its normals, and
// indices stay in range: what the renderer's face culling relies on.
TEST(MeshBuilder, PrimitivesWindConsistentlyWithTheirNormals) {
    for (MeshKind k : {MeshKind::Cube, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule,
                       MeshKind::Plane, MeshKind::Quad}) {
        const MeshData m = buildPrimitive(k);
        ASSERT_FALSE(m.indices.empty()) << meshKindName(k);
        ASSERT_EQ(m.positions.size(), m.normals.size());
        const Bounds b = primitiveBounds(k);
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            // Checked with an assertion before the positions are read, since a bad index would
            // read past the end of the vector.
            ASSERT_LT(std::max({m.indices[i], m.indices[i + 1], m.indices[i + 2]}), m.positions.size());
            const Vec3 a = m.positions[m.indices[i]], p = m.positions[m.indices[i + 1]],
                       c = m.positions[m.indices[i + 2]];
            // The product must point against the normals. For a (0, 0, 0), p (1, 0, 0) and c (0,
            // 1, 0) it is (0, 0, 1), so the normals of that triangle have to point towards -z.
            const Vec3 cross = glm::cross(p - a, c - a);
            if (glm::length(cross) < 1e-7f) continue;  // at a pole
            const Vec3 n =
                m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            EXPECT_LT(glm::dot(cross, n), 0) << meshKindName(k) << " triangle " << i / 3;
        }
        // Each vertex has to lie within the stated bounds, with 1e-5 allowed for rounding. Bounds
        // smaller than the mesh would let culling drop a shape whose edge is still in view.
        for (const Vec3& p : m.positions)
            EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p - b.centre), b.extents + 1e-5f)))
                << meshKindName(k);
    }
    EXPECT_EQ(meshKindFromName("meshes/car.obj"), MeshKind::Content);
}
