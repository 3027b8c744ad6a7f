// The scene utility behaviours as the content places them: the display cars' light bars, the
// garage's bike loop and bollard row, the spinning badges.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "game/presentation/ai_bike_controller.h"
#include "game/presentation/demo_siren.h"
#include "game/presentation/rotate_with_axis.h"

namespace {

using engine::GameObject;

// Runs the shipped templates and the garage scene in an engine that has every type registered, and
// checks the placed behaviours by their effect over time or by their setup. The display car and
// garage tests make live objects and step them at 60 frames a second, while the vehicle and
// mission test only reads the loaded templates. load() is the shared way in for templates: it
// reports a failure but does not stop the test. Each test gets an engine of its own from the
// fixture.
struct ContentUtilities : ::testing::Test {
    engine::Engine e{{CP_CONTENT_DIR, {}}};
    ContentUtilities() {
        app::registerEverything(e);
        // This silences the output only; the garage test still asks the log whether a warning was
        // recorded.
        e.log().setSink(nullptr);
    }
    // Returns null after a failed load, since EXPECT does not end the test. Callers must assert
    // the result before they use it.
    std::shared_ptr<const engine::Template> load(const std::string& rel) {
        std::string error;
        auto t = e.content().loadTemplate(rel, error);
        EXPECT_TRUE(t) << rel << ": " << error;
        return t;
    }
};

TEST_F(ContentUtilities, DisplayCarsFlashBothSidesOfTheirOwnLightBar) {
    for (int i = 0; i < 4; ++i) {
        const std::string rel = "templates/display/car_" + std::to_string(i) + ".json";
        SCOPED_TRACE(rel);
        auto t = load(rel);
        ASSERT_TRUE(t);
        GameObject& car = e.instantiate(*t);
        auto* siren = car.getComponent<game::DemoSiren>();
        ASSERT_NE(siren, nullptr);
        ASSERT_FALSE(siren->redLights.empty());
        ASSERT_FALSE(siren->blueLights.empty());
        float red = 0, blue = 0;
        // 120 frames are two seconds. The siren flashes red in even seconds and blue in odd ones,
        // so this span gives each colour a full second wherever it starts. The peak is kept
        // because a flashing light may be dark in the last frame.
        for (int f = 0; f < 120; ++f) {
            e.step(1.0 / 60);
            for (auto& l : siren->redLights) {
                ASSERT_TRUE(l) << "a red light of the bar is missing";
                EXPECT_EQ(l->gameObject().name(), "SirenRed");
                EXPECT_TRUE(l->gameObject().isChildOf(car)) << "the copy's own light, not the template's";
                red = std::max(red, l->intensity());
            }
            for (auto& l : siren->blueLights) {
                EXPECT_EQ(l->gameObject().name(), "SirenBlue");
                blue = std::max(blue, l->intensity());
            }
        }
        EXPECT_GT(red, 0.9f);
        EXPECT_GT(blue, 0.9f);
        e.destroy(car);
        // The step carries out the destroy, so the next car starts without this one.
        e.step(1.0 / 60);
    }
}

TEST_F(ContentUtilities, VehiclesInPlayKeepThePackageSirenAndBadgesSpin) {
    namespace fs = std::filesystem;
    int vehicles = 0, badges = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(CP_CONTENT_DIR) / "templates/vehicles")) {
        // Other file types are skipped here, whereas the missions loop loads each entry it finds
        // and so needs a folder of templates only.
        if (entry.path().extension() != ".json") continue;
        auto t = load("templates/vehicles/" + entry.path().filename().string());
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->root().getComponentsInChildren<game::DemoSiren>(true).empty()) << entry.path();
        ++vehicles;
    }
    // Without this count an empty folder would pass, as the loop would check nothing. The badge
    // count below serves the same end.
    EXPECT_GT(vehicles, 0);
    for (const auto& entry : fs::directory_iterator(fs::path(CP_CONTENT_DIR) / "templates/missions")) {
        auto t = load("templates/missions/" + entry.path().filename().string());
        ASSERT_TRUE(t);
        // A depth-first walk with its own stack. Children are pushed before the tag is looked at,
        // so a badge is found however deep it sits below untagged objects.
        std::vector<const GameObject*> stack{&t->root()};
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            for (const GameObject* c : o->children()) stack.push_back(c);
            if (o->tag() != "Badge") continue;
            ++badges;
            auto spins = o->getComponentsInChildren<game::RotateWith_Axis>(true);
            // Asserted, not expected, because the next lines read spins[0].
            ASSERT_EQ(spins.size(), 1u) << entry.path() << " " << o->name();
            EXPECT_NE(spins[0]->gameObject().tag(), "Coins") << "a coin-tagged object would hold still";
            EXPECT_GT(glm::length(spins[0]->Axies), 0.f);
        }
    }
    EXPECT_GT(badges, 0);
}

TEST_F(ContentUtilities, GarageBikeLapsItsPaintedLoopBesideTheBollardRow) {
    e.loadSceneAdditive("Garage changing");
    e.step(1.0 / 60);
    e.step(1.0 / 60);
    auto* bike = e.findObjectOfType<game::AIBikeController>();
    ASSERT_NE(bike, nullptr);
    ASSERT_EQ(bike->waypoints.size(), 4u);
    std::set<int> visited;
    // 2400 steps make 40 seconds of game time. The set keeps each index once, so a size of four
    // proves that every corner had its turn, but not in which order.
    for (int f = 0; f < 60 * 40; ++f) {
        e.step(1.0 / 60);
        visited.insert(bike->currentWaypointIndex);
    }
    EXPECT_EQ(visited.size(), 4u) << "a whole lap in 40 s";
    EXPECT_FALSE(e.log().contains("No waypoints assigned!", engine::LogLevel::Warning));

    // The line is painted through the same corners, closed.
    GameObject* track = e.find("Track");
    ASSERT_NE(track, nullptr);
    const auto& points = track->getComponent<engine::LineRenderer>()->points();
    // Four corners need five points, since the closed line ends by repeating its first point.
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_LT(glm::distance(points[i], bike->waypoints[i]->transform().position()), 1e-4f);
    EXPECT_EQ(points.front(), points.back());

    GameObject* bollards = e.find("Bollards");
    ASSERT_NE(bollards, nullptr);
    EXPECT_EQ(bollards->children().size(), 6u);
}

}  // namespace
