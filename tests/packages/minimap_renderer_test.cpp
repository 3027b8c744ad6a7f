// The minimap marks the target in every mode: the route's end while a route is active, else the
// level's finish zone (a helicopter's landing zone) and the armed ring, kept at the frame's edge
// when farther;
// an escorted car has its own mark.
#include "packages/minimap/minimap_renderer.h"

#include <gtest/gtest.h>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "packages/helicopter/ring.h"
#include "packages/minimap/minimap_camera.h"
#include "packages/minimap/route_driver.h"

namespace {

using namespace engine;

TEST(MinimapRenderer, MarksTheFinishZoneWithoutARouteAndKeepsAFarOneAtTheEdge) {
    Engine e({CP_CONTENT_DIR, {}});
    app::registerEverything(e);
    e.log().setSink(nullptr);
    GameObject& view = e.createObject("MapCamera");
    auto& cam = view.addComponent<minimap::MinimapCamera>();
    cam.size = 50;
    // With the map unturned, an offset along x or z in the world stays along one axis of the
    // frame, which the checks below rely on.
    cam.rotate = false;
    GameObject& zone = e.createObject("LandingZone");
    zone.setTag("Levelcomplete");
    GameObject& map = e.createObject("Minimap");
    auto& r = map.addComponent<minimap::MinimapRenderer>();
    r.cameraToShow = Ref<minimap::MinimapCamera>(&cam);

    // The centre is (100, 100) and 100 pixels stand for the camera's 50 m, so a metre is 2 pixels:
    // 25 m must land 50 pixels from the centre.
    const UiRect frame{{0, 0}, {200, 200}};
    // Moves the zone, draws the map and counts the items in the target's colour. The count must be
    // 1, as centre keeps just the last match.
    auto targetAt = [&](Vec3 at, Vec2& centre) {
        zone.transform().setPosition(at);
        r.update();
        std::vector<UiDrawItem> items;
        r.addItems(frame, frame, Color(1.f), items);
        int found = 0;
        for (const auto& it : items)
            if (it.color == r.targetColour) {
                centre = it.rect.center();
                ++found;
            }
        return found;
    };
    Vec2 near{0.f}, far{0.f};
    ASSERT_EQ(targetAt({0, 0, 25}, near), 1) << "the landing zone is marked without a route";
    EXPECT_NEAR(near.x, 100, 0.5f);
    EXPECT_NEAR(std::abs(near.y - 100), 50, 0.5f) << "25 m of a 50 m half height";
    // At 2 pixels a metre, 400 m would be 800 pixels out, far beyond the frame, so the mark has to
    // be pulled in.
    ASSERT_EQ(targetAt({0, 0, 400}, far), 1);
    EXPECT_TRUE(frame.contains(far)) << "a far target stays on the map";
    EXPECT_NEAR(far.x, 100, 0.5f);
    EXPECT_GT(std::abs(far.y - 100), 80.f) << "at the edge, the way it lies";
    // Compares the side with the near mark's instead of fixing which way is up on the map.
    EXPECT_EQ(far.y < 100, near.y < 100);

    // An escorted car is marked in its own colour.
    GameObject& escort = e.createObject("ProtocolCar");
    escort.addComponent<minimap::RouteDriver>();
    escort.transform().setPosition({25, 0, 0});
    r.update();  // the next look-up comes half a second later
    // 40 steps are two thirds of a second, enough to pass the half-second wait for the look-up.
    for (int i = 0; i < 40; ++i) e.step(1.0 / 60.0);
    std::vector<UiDrawItem> items;
    r.addItems(frame, frame, Color(1.f), items);
    int escorts = 0;
    for (const auto& it : items)
        if (it.color == r.escortColour) {
            ++escorts;
            EXPECT_NEAR(std::abs(it.rect.center().x - 100), 50, 0.5f);
        }
    EXPECT_EQ(escorts, 1);

    // The armed ring is where to fly: a far one stands at the edge too.
    GameObject& ring = e.createObject("Ring0");
    ring.addComponent<helicopter::Ring>();
    // The ring lies at z -400 while the zone still stands at +400, so their marks must end up at
    // opposite edges.
    ring.transform().setPosition({0, 30, -400});
    for (int i = 0; i < 40; ++i) e.step(1.0 / 60.0);
    // The list still holds the escort's drawing; emptied, it counts only what this pass adds.
    items.clear();
    r.addItems(frame, frame, Color(1.f), items);
    int rings = 0;
    for (const auto& it : items)
        if (it.color == r.ringColour) {
            ++rings;
            EXPECT_TRUE(frame.contains(it.rect.center()));
            EXPECT_GT(std::abs(it.rect.center().y - 100), 80.f);
            EXPECT_NE(it.rect.center().y < 100, near.y < 100) << "the other way from the zone";
        }
    EXPECT_EQ(rings, 1);
}

// Reads the mission's template without building the level, so it checks the content itself: the
// mark must be a child of the car to travel with it.
TEST(EscortMarker, TheProtocolCarCarriesAGlowingMarkOverItsRoofAndNothingToHit) {
    Engine e({CP_CONTENT_DIR, {}});
    app::registerEverything(e);
    e.log().setSink(nullptr);
    std::string error;
    auto t = e.content().loadTemplate("templates/missions/Level_5.json", error);
    ASSERT_TRUE(t) << error;
    const GameObject* car = nullptr;
    // The car may sit at any depth, so the tree is walked with a stack of objects still to open,
    // ending once the car is found.
    std::vector<const GameObject*> open{&t->root()};
    while (!open.empty() && !car) {
        const GameObject* o = open.back();
        open.pop_back();
        if (o->name() == "ProtocolCar") car = o;
        for (const GameObject* c : o->children()) open.push_back(c);
    }
    ASSERT_TRUE(car) << "ground level 5 has its protocol car";
    const GameObject* mark = car->findChild("EscortMarker");
    ASSERT_TRUE(mark);
    const auto* r = mark->getComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    // Measured from the car's own origin, since the mark is its child.
    EXPECT_GT(mark->transform().localPosition().y, 2.5f) << "above the roof";
    EXPECT_GT(Vec3(r->emission()).x + Vec3(r->emission()).z, 0.f) << "it glows";
    // A collider here would give other vehicles something to strike above the car.
    EXPECT_EQ(mark->getComponent<Collider>(), nullptr);
}

}  // namespace
