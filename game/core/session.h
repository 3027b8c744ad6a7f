#pragma once
// One game's state, owned by its engine like any other service: what Manager and the other
// behaviours used to keep in class statics. A new engine starts with a fresh session, so
// nothing one game leaves behind reaches the next; the static names (Manager::Index(),
// GamePlayManager::instance(), ...) are accessors of the live session.
#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {
class AudioSource;
class Canvas;
class CanvasGroup;
class EventSystem;
class GameObject;
class GraphicRaycaster;
class InputModule;
}  // namespace engine

namespace game {

struct GlobalInfo;
class Manager;
class PopupScreen;
class PlayScreen;
class MissionHandler;
class GamePlayManager;
class BikeGameManager;
class Checkpoint;
class GameUI;
class Mediation_Manager;
class PlayerLeveler;
class Clock;

// What the game's spine asks of the parts above it (the mission, the vehicle's controls);
// the game installs them with its types.
struct LevelParts {
    std::function<engine::Ref<MissionHandler>(engine::GameObject& level)> missionOf;
    std::function<void(engine::GameObject& vehicle)> addVehicleControls;
};

// What Manager holds; a Manager's boot starts it over.
struct ManagerState {
    engine::Ref<Manager> live;  // the Manager of this engine
    std::shared_ptr<GlobalInfo> config;
    engine::Ref<PopupScreen> currentScreen;
    engine::Ref<engine::Canvas> uiCanvas;
    engine::Ref<engine::CanvasGroup> uiGroup;
    engine::Ref<engine::EventSystem> uiEventSystem;
    engine::Ref<engine::GraphicRaycaster> uiRaycaster;
    engine::Ref<engine::InputModule> uiInputModule;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> soundSource;
    engine::Ref<engine::GameObject> gameEngine;
    engine::Ref<MissionHandler> mission;
    int index = 0;
    engine::Ref<engine::GameObject> environment;
    engine::Ref<engine::GameObject> level;
    engine::Ref<engine::GameObject> stageInstance;
    engine::Ref<PlayScreen> carScreen;   // Manager::GamePlayManager()
    engine::Ref<PlayScreen> bikeScreen;  // Manager::BikeGameManager()
    engine::Ref<engine::GameObject> camera;
    engine::Event<bool> onGamePaused;
};

// Everything one game holds, from the engine's start to its end.
struct SessionState {
    LevelParts parts;
    ManagerState manager;

    // The other behaviours' shared names.
    engine::Ref<GamePlayManager> gamePlayInstance;
    engine::Ref<BikeGameManager> bikeInstance;
    engine::Ref<Checkpoint> checkpoint;
    engine::Ref<GameUI> gameUI;
    engine::Ref<Mediation_Manager> ads;
    engine::Ref<PlayerLeveler> leveler;
    engine::Ref<Clock> clock;
    bool cutSceneStart = false;
    bool truckDestination = false;
    float totalTime = 0;
    bool stopTextTimer = false;
};

class Session : public engine::Service {
  public:
    explicit Session(engine::Engine& e);
    ~Session() override;

    // The session of the engine that runs a frame (or ran the last one, or was last given the
    // game's types); null when no engine with the game is left.
    static Session* live();
    // The live session's state. With none (no engine has the game) a blank state that forgets
    // what is written to it, so code that runs outside any game reads it as before a boot.
    static SessionState& current();
    // Makes this the live session (an engine starts its frame, a game boots).
    void makeLive();
    void onInput() override { makeLive(); }

    SessionState state;
};

// A name for one flag of the live session that reads and writes like a static bool, for a class
// whose own `start` (its engine hook) leaves no room for an accessor function of that name.
template <bool SessionState::*Flag>
struct SessionFlag {
    operator bool() const { return Session::current().*Flag; }
    const SessionFlag& operator=(bool on) const {
        Session::current().*Flag = on;
        return *this;
    }
};

}  // namespace game
