// The real play screens: the stored "controls" picks the driving controls shown once the
// engine starts, on the car screen and on the bike screen alike.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/controls.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/game_play_manager.h"
#include "game/screens/tutorials_gp.h"
#include "packages/vehicles/mobile_controls.h"
#include "tests/game/menu_fixture.h"

namespace {

using game::Manager;

// Each case makes a game of its own, so no controller mode carries over from the case before. The
// order is fixed: load the assets, start the play screen for the level, run frames, then start the
// engine.
TEST(PlayScreenControls, StoredModeChoosesTheGroupShownAtEngineStart) {
    struct Case {
        int stored;
        int level;  // 0 a car, 5 a bike
        const char* shown;
    };
    const Case cases[] = {{0, 0, "TouchScreen"},   {1, 0, "Gyro"}, {2, 0, "SteeringWheel"},
                          {2, 5, "SteeringWheel"}, {1, 5, "Gyro"}, {0, 5, "TouchScreen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " at level " + std::to_string(c.level));
        // The callback fills the preferences while the game is being made, so the values are in
        // place before the level is loaded.
        menutest::Game g([&](engine::PrefStore& p) {
            p.setInt("policy", 1);
            p.setInt("Mode", 0);
            p.setInt("Level_Number", c.level);
            p.setInt("controls", c.stored);
        });
        Manager::PreLoadAssets();
        g.frames(1);
        if (c.level == 5)
            Manager::StartBikeController();
        else
            Manager::StartGamePlayScreen();
        g.frames(2);
        // The two managers are different types, so the conditional needs one side cast to the
        // shared base; the other side then converts by itself.
        game::PlayScreen* play = c.level == 5
                                     ? static_cast<game::PlayScreen*>(Manager::BikeGameManager().get())
                                     : Manager::GamePlayManager().get();
        ASSERT_NE(play, nullptr);
        engine::GameObject* controls = play->Controller.get();
        ASSERT_NE(controls, nullptr);
        // The controls must be hidden at this point, or the check after startEngine would prove
        // nothing.
        EXPECT_FALSE(controls->activeSelf());
        // Only the manager of the level that was started exists, so of these two lines just one
        // starts an engine.
        if (auto* car = Manager::GamePlayManager().get()) car->startEngine();
        if (auto* bike = Manager::BikeGameManager().get()) bike->startEngine();
        EXPECT_TRUE(controls->activeSelf());
        engine::GameObject* canvas = controls->findChild("ControlsCanvas");
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(canvas->getComponent<vehicles::MobileControls>(), nullptr);
        // The names of all visible groups are joined, so the comparison also fails when there are
        // too many or none: two groups at once would give "TouchScreenGyro", and no group an empty
        // string.
        std::string shown;
        for (const char* group : {"TouchScreen", "Gyro", "SteeringWheel"})
            if (canvas->findChild(group)->activeInHierarchy()) shown += group;
        EXPECT_EQ(shown, c.shown);
    }
}

// What a tap at the centre of `o` reaches: the control it presses, else what it hits.
std::string reachedAt(engine::Engine& e, engine::GameObject& o) {
    auto& ui = e.service<engine::UiSystem>();
    // Callers switch objects on just before asking, without running a frame, so the layout is
    // brought up to date here before nodes and hits are read.
    ui.updateLayout();
    const engine::UiSystem::Node* node = ui.nodeOf(o);
    if (!node) return "not laid out";
    // The tap goes to the centre of the full rectangle, without regard to clipping, so a clipped
    // centre would report what lies there instead.
    const engine::UiSystem::Hit hit = ui.raycast(ui.toScreen(node->world.center()));
    if (!hit) return "nothing";
    const engine::Component* c = engine::UiSystem::pressHandlerOf(hit.object);
    // Naming the component that handles the press makes a hit on a child of a button count as the
    // button. The fader handles no press, so it is reported by its own name.
    return c ? c->gameObject().name() : hit.object->name();
}

// A first level played, with and without its walk-through: the fader never covers the pause
// button or a parking button, and nothing of the HUD above it covers a driving control.
TEST(PlayScreenControls, TheWalkThroughLeavesPauseAndParkingUsableAndTheHudCoversNoControl) {
    // Runs four combinations: a car and a bike level, each with the walk-through still to come and
    // already seen.
    for (int level : {0, 5}) {
        for (int shown : {0, 1}) {
            SCOPED_TRACE(std::string(level ? "bike" : "car") +
                         (shown ? ", walk-through seen" : ", first time"));
            menutest::Game g([&](engine::PrefStore& p) {
                p.setInt("policy", 1);
                p.setInt("Mode", 0);
                p.setInt("Level_Number", level);
                p.setInt("controls", 0);
                p.setInt("Tutorials", shown);
            });
            Manager::PreLoadAssets();
            g.frames(1);
            if (level == 5)
                Manager::StartBikeController();
            else
                Manager::StartGamePlayScreen();
            g.frames(2);
            game::PlayScreen* play = level == 5
                                         ? static_cast<game::PlayScreen*>(Manager::BikeGameManager().get())
                                         : Manager::GamePlayManager().get();
            ASSERT_NE(play, nullptr);
            if (auto* car = Manager::GamePlayManager().get()) car->startEngine();
            if (auto* bike = Manager::BikeGameManager().get()) bike->startEngine();
            // Gives the controls that startEngine has just shown some frames to set up the
            // walk-through before the fader is looked at.
            g.frames(2);
            // The path goes down two levels, from the controls object to the canvas and then to
            // the touch group. The stored "controls" value 0 is what makes this the visible group.
            engine::GameObject* group = play->Controller->findChild("ControlsCanvas/TouchScreen");
            ASSERT_NE(group, nullptr);
            engine::GameObject* fader = group->findChild("TutorialFader");
            ASSERT_NE(fader, nullptr);
            // The fader is up only when the stored "Tutorials" value is 0.
            EXPECT_EQ(fader->activeSelf(), shown == 0);

            engine::Button* park = level == 5 ? Manager::BikeGameManager()->Parking_btn.get()
                                              : Manager::GamePlayManager()->Parking_btn.get();
            ASSERT_NE(park, nullptr);
            park->gameObject().setActive(true);  // as in a finish zone
            // Checked while the fader may be up, so on a first run this shows that the button is
            // reachable in front of it.
            EXPECT_EQ(reachedAt(g.e, park->gameObject()), park->gameObject().name());
            engine::GameObject* pause = play->gameObject().findChild("PauseButton");
            ASSERT_NE(pause, nullptr);
            EXPECT_EQ(reachedAt(g.e, *pause), "PauseButton");
            // The first step's control in front of the fader, or every control once it is done.
            for (const char* control : {"Left", "Right", "Accelerate", "Brake"}) {
                // On a first run only "Left" answers with its own name, and the other three give
                // "TutorialFader". Once the walk-through has been seen, all four must answer with
                // their own names.
                const bool usable = shown || std::string(control) == "Left";
                EXPECT_EQ(reachedAt(g.e, *group->findChild(control)), usable ? control : "TutorialFader")
                    << control;
            }
        }
    }
}

}  // namespace
