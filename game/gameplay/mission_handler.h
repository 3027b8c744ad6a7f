#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/types.h"
#include "game/core/global_info.h"
#include "game/core/session.h"

namespace game {

// The mission of a level, on the root of the mission copy: its two parts, the pose and kind of
// the second part's vehicle, the route targets, the mid-level cutscene and one extra vehicle.
class MissionHandler : public engine::Behaviour {
  public:
    // Set once the Chinook-mode level 4 truck was spawned; lives for the application run.
    static bool& TruckDestination() { return Session::current().truckDestination; }

    std::vector<engine::Ref<engine::GameObject>> Parts;  // entry 0 first part, entry 1 second
    engine::Vec3 SpawnPosition{0.f};
    engine::Vec3 SpawnRotation{0.f};  // Euler degrees
    engine::Ref<engine::GameObject> confetti;
    TemplateRef cutscene;
    engine::Ref<engine::GameObject> Level_Res;  // the extra car of the level
    bool Car = false;
    bool Bike = false;
    bool Truck = false;
    bool Chinock = false;
    std::vector<engine::Ref<engine::GameObject>> targets;  // route destination per leg
    bool ChinockController = false;                        // the second part's Chinook starts by itself

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    // Level data the switch cannot use is refused by the content check.
    void checkContent(const engine::ContentCheck& c) const;

    // Switches to the second part and exchanges the vehicle as the flags say.
    void PlayParts();
    void ShowCutScene();
    void EndCutscene();
    // Starts the extra vehicle's engine (ground level 4).
    void LevelPlayManager();

    // The route destination of leg `leg` (0 first, 1 second), or none after an error in the
    // log when the mission has too few targets.
    engine::Ref<engine::GameObject> target(int leg) const;

    // Whether the running mission's object name (Manager.Mission) holds `part`; levels are
    // told apart by such names ("Level_3").
    static bool CurrentNameContains(std::string_view part);

  private:
    void spawnHere(const TemplateRef& vehicle);
    void removeCurrentVehicle();
};

}  // namespace game
