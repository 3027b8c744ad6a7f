#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace engine {

class DesktopSettings;
class Input;

// The rebindable driving and flying controls: each action has two keys and a controller
// button (either may be none, "-"), kept in the desktop settings as "bind.<action>.key1",
// ".key2" and ".pad". A stored name that is no key (or no button) reads as the default, so a
// damaged or hand-edited binding never leaves an action without its control.
class KeyBindings : public Service {
  public:
    enum Action {
        DriveThrottle,
        DriveBrake,
        DriveLeft,
        DriveRight,
        DriveHandbrake,
        FlyForward,
        FlyBack,
        FlyLeft,
        FlyRight,
        FlyClimb,
        FlyDescend,
        VehicleReset,  // both driving and flying: its key leaves every other action
        PlayEngine,
        PlayPark,   // the play screen's engine and parking buttons, in every vehicle
        PlaySiren,  // the siren, which sends traffic ahead to the kerb
        kActionCount
    };
    enum Slot { Key1 = 0, Key2 = 1, Pad = 2 };
    static constexpr const char* kNone = "-";

    struct Default {
        const char* id;     // "drive.throttle"
        const char* label;  // "THROTTLE"
        const char* key1;
        const char* key2;
        const char* pad;
    };
    static const Default& defaults(Action a);
    // The action with this id ("drive.throttle"), if there is one.
    static std::optional<Action> byId(std::string_view id);

    explicit KeyBindings(Engine& e);

    // The bound name in a slot: a key name, a controller button name, or "-".
    std::string bound(Action a, Slot s) const;
    // Binds `name` (a key for Key1/Key2, a button for Pad, or "-"); false when it is neither.
    // The same key or button leaves any other action of the same group (driving or flying),
    // so one press never does two things.
    bool bind(Action a, Slot s, std::string_view name);
    // Every binding back to its default.
    void resetToDefaults();

    // Held this frame through any of its keys or its button.
    bool held(Action a) const;
    // "W / Up", "Space / B": what a prompt shows for the action.
    std::string prompt(Action a) const;
    static std::string settingKey(Action a, Slot s);

  private:
    bool validFor(Slot s, std::string_view name) const;
    bool sameGroup(Action a, Action b) const;
    DesktopSettings& settings_;
    Input& input_;
};

}  // namespace engine
