/*
 * Maps each action to the key and controller names that trigger it and answers whether an action
 * is held. A fixed table supplies the defaults, and the desktop settings hold the player's
 * overrides as text. Nothing is cached here: held, prompt and the conflict search in bind all go
 * through bound, which reads the settings on each call, so a rebinding takes effect at the next
 * query.
 */
#include "engine/input/key_bindings.h"

#include "engine/core/engine.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/prefs/desktop_settings.h"

namespace engine {

namespace {

// Rows are indexed by Action, so they must stay in the enum's order; the assert below checks only
// their count.
constexpr KeyBindings::Default kDefaults[] = {
    {"drive.throttle", "THROTTLE", "W", "Up", "-"},
    {"drive.brake", "BRAKE / REVERSE", "S", "Down", "-"},
    {"drive.left", "STEER LEFT", "A", "Left", "-"},
    {"drive.right", "STEER RIGHT", "D", "Right", "-"},
    {"drive.handbrake", "HANDBRAKE", "Space", "-", "B"},
    {"fly.forward", "FLY FORWARD", "W", "-", "-"},
    {"fly.back", "FLY BACK", "S", "-", "-"},
    {"fly.left", "TURN LEFT", "A", "Left", "-"},
    {"fly.right", "TURN RIGHT", "D", "Right", "-"},
    {"fly.climb", "CLIMB", "Up", "Space", "RB"},
    {"fly.descend", "DESCEND", "Down", "LeftShift", "LB"},
    {"vehicle.reset", "RESET VEHICLE", "R", "-", "Y"},
    {"play.engine", "ENGINE START / STOP", "E", "-", "X"},
    {"play.park", "PARK / LAND", "P", "Return", "A"},
    {"play.siren", "SIREN", "H", "-", "LS"},
};
static_assert(std::size(kDefaults) == KeyBindings::kActionCount);

const char* defaultIn(const KeyBindings::Default& d, KeyBindings::Slot s) {
    return s == KeyBindings::Key1 ? d.key1 : s == KeyBindings::Key2 ? d.key2 : d.pad;
}

}  // namespace

const KeyBindings::Default& KeyBindings::defaults(Action a) {
    return kDefaults[a];
}

std::optional<KeyBindings::Action> KeyBindings::byId(std::string_view id) {
    for (int a = 0; a < kActionCount; ++a)
        if (id == kDefaults[a].id) return static_cast<Action>(a);
    return std::nullopt;
}

// The settings and the input are made first: they are what this reads.
KeyBindings::KeyBindings(Engine& e)
    : Service(e), settings_(e.service<DesktopSettings>()), input_(e.service<Input>()) {}

std::string KeyBindings::settingKey(Action a, Slot s) {
    static const char* const kSlot[] = {".key1", ".key2", ".pad"};
    return std::string("bind.") + kDefaults[a].id + kSlot[s];
}

// Applied both when binding and when reading back, so a reserved name written into the settings by
// hand, such as "Start" for a pad slot, also gives way to the default.
bool KeyBindings::validFor(Slot s, std::string_view name) const {
    if (name == kNone) return true;
    if (s == Pad) return padButtonByName(name) >= 0 && name != "Start";  // Start pauses
    // Escape pauses, F11 and F12 belong to the window.
    return Input::isKeyName(name) && name != "Escape" && name != "F11" && name != "F12";
}

std::string KeyBindings::bound(Action a, Slot s) const {
    const std::string def = defaultIn(kDefaults[a], s);
    const std::string stored = settings_.text(settingKey(a, s), def);
    return validFor(s, stored) ? stored : def;
}

bool KeyBindings::sameGroup(Action a, Action b) const {
    // The vehicle's own actions work in every vehicle: their keys leave every other action.
    if (a >= VehicleReset || b >= VehicleReset) return true;
    // Actions before FlyForward are driving, the rest up to VehicleReset flying. DriveBrake and
    // FlyBack differ here, so both can keep "S".
    return (a < FlyForward) == (b < FlyForward);
}

bool KeyBindings::bind(Action a, Slot s, std::string_view name) {
    if (!validFor(s, name)) return false;
    if (name != kNone)
        for (int other = 0; other < kActionCount; ++other)
            for (Slot os : {Key1, Key2, Pad}) {
                const auto o = static_cast<Action>(other);
                // Keys and pad buttons are separate namespaces, so only like slots are compared.
                // The action's own other key slot is included: binding "Up" to the throttle's
                // first key clears its second.
                if ((o == a && os == s) || !sameGroup(a, o) || (os == Pad) != (s == Pad)) continue;
                // Stores "-" rather than removing the entry, since a missing entry would read as
                // the default again.
                if (bound(o, os) == name) settings_.setText(settingKey(o, os), kNone);
            }
    settings_.setText(settingKey(a, s), name);
    return true;
}

void KeyBindings::resetToDefaults() {
    for (int a = 0; a < kActionCount; ++a)
        for (Slot s : {Key1, Key2, Pad}) settings_.remove(settingKey(static_cast<Action>(a), s));
}

bool KeyBindings::held(Action a) const {
    for (Slot s : {Key1, Key2}) {
        const std::string k = bound(a, s);
        if (k != kNone && input_.key(k)) return true;
    }
    const int b = padButtonByName(bound(a, Pad));
    const GamepadState& pad = input_.gamepad();
    // An unbound pad slot gives a negative index, which must be ruled out before indexing the
    // buttons.
    return b >= 0 && pad.connected && pad.buttons[static_cast<std::size_t>(b)];
}

std::string KeyBindings::prompt(Action a) const {
    std::string out;
    for (Slot s : {Key1, Key2, Pad}) {
        const std::string k = bound(a, s);
        if (k == kNone) continue;
        if (!out.empty()) out += " / ";
        out += k;
    }
    return out.empty() ? "unbound" : out;
}

}  // namespace engine
