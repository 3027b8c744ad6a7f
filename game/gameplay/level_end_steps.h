#pragma once
// Steps that several level endings share (the zones and both play screens).
#include <functional>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class PrefStore;
}  // namespace engine

namespace game {

class EnvironmentHandler;

// What the car and the bike screen do differently when a level is won.
struct LevelWin {
    std::vector<const engine::Ref<engine::Button>*> parkingButtons;  // hidden first
    EnvironmentHandler* environment = nullptr;                       // its route hides
    std::function<void(engine::PrefStore&)> storeProgress;           // which level opens next
    std::function<void()> ownSteps;                                  // once the next screen is up
    std::function<void()> removeTraffic;                             // the level's traffic goes
    bool reportCompletion = false;                                   // the "LevelComplete" analytics event
};
// A won level, the same for both play screens (after their completeOnce): the parking buttons
// and the route go, the progress is stored, the reward is paid, the end cutscene (which takes
// the place of `screen`) or the congratulations screen follows, the finish zone, the traffic
// and the clock go, the ads canvas and the rank come up.
void winLevel(engine::Engine& e, engine::GameObject& screen, const LevelWin& how);

// The city traffic of the level goes: the traffic manager's object and "TrafficHolder".
void removeLevelTraffic(engine::Engine& e);
// Skidmarks are cleared when there is a player vehicle and a skidmarks manager.
void cleanSkidmarks(engine::Engine& e);
// The mission clock stops and stores its time, when there is one.
void stopClock();

}  // namespace game
