/*
 * Holds the tables that pair SDL's keys, controller buttons and axes with the engine's names and
 * numbers, and the lookups over them. SdlInput passes each raw code through a lookup and drops
 * what has no match. The tables are also handed out whole as spans, so one new row reaches both
 * the lookups and whoever walks the list.
 */
#include "platform/sdl/sdl_input_map.h"

#include <algorithm>

#include "engine/input/gamepad.h"

namespace platform {

namespace {

// Scancodes stand for a key's place, not its printed letter: "W" is the key where a US keyboard
// has W, whatever layout is active. A name may appear in two rows, as "Return" does, but a code
// should appear once, since the lookup stops at its first match.
constexpr SdlKeyName kKeys[] = {
    {SDL_SCANCODE_A, "A"},
    {SDL_SCANCODE_B, "B"},
    {SDL_SCANCODE_C, "C"},
    {SDL_SCANCODE_D, "D"},
    {SDL_SCANCODE_E, "E"},
    {SDL_SCANCODE_F, "F"},
    {SDL_SCANCODE_G, "G"},
    {SDL_SCANCODE_H, "H"},
    {SDL_SCANCODE_I, "I"},
    {SDL_SCANCODE_J, "J"},
    {SDL_SCANCODE_K, "K"},
    {SDL_SCANCODE_L, "L"},
    {SDL_SCANCODE_M, "M"},
    {SDL_SCANCODE_N, "N"},
    {SDL_SCANCODE_O, "O"},
    {SDL_SCANCODE_P, "P"},
    {SDL_SCANCODE_Q, "Q"},
    {SDL_SCANCODE_R, "R"},
    {SDL_SCANCODE_S, "S"},
    {SDL_SCANCODE_T, "T"},
    {SDL_SCANCODE_U, "U"},
    {SDL_SCANCODE_V, "V"},
    {SDL_SCANCODE_W, "W"},
    {SDL_SCANCODE_X, "X"},
    {SDL_SCANCODE_Y, "Y"},
    {SDL_SCANCODE_Z, "Z"},
    {SDL_SCANCODE_0, "0"},
    {SDL_SCANCODE_1, "1"},
    {SDL_SCANCODE_2, "2"},
    {SDL_SCANCODE_3, "3"},
    {SDL_SCANCODE_4, "4"},
    {SDL_SCANCODE_5, "5"},
    {SDL_SCANCODE_6, "6"},
    {SDL_SCANCODE_7, "7"},
    {SDL_SCANCODE_8, "8"},
    {SDL_SCANCODE_9, "9"},
    {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_UP, "Up"},
    {SDL_SCANCODE_DOWN, "Down"},
    {SDL_SCANCODE_LEFT, "Left"},
    {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_RETURN, "Return"},
    {SDL_SCANCODE_KP_ENTER, "Return"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_LSHIFT, "LeftShift"},
    {SDL_SCANCODE_RSHIFT, "RightShift"},
    {SDL_SCANCODE_LCTRL, "LeftControl"},
    {SDL_SCANCODE_RCTRL, "RightControl"},
    {SDL_SCANCODE_LALT, "LeftAlt"},
    {SDL_SCANCODE_RALT, "RightAlt"},
    {SDL_SCANCODE_AC_BACK, "Back"},  // a phone's back key
    {SDL_SCANCODE_MENU, "Menu"},
    {SDL_SCANCODE_APPLICATION, "Menu"},  // the context-menu key of a desktop keyboard
};

// The pairs are spelled out because the two numberings are independent; casting one enum to the
// other would tie them together.
constexpr SdlPadButton kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, engine::PadA},
    {SDL_CONTROLLER_BUTTON_B, engine::PadB},
    {SDL_CONTROLLER_BUTTON_X, engine::PadX},
    {SDL_CONTROLLER_BUTTON_Y, engine::PadY},
    {SDL_CONTROLLER_BUTTON_BACK, engine::PadBack},
    {SDL_CONTROLLER_BUTTON_GUIDE, engine::PadGuide},
    {SDL_CONTROLLER_BUTTON_START, engine::PadStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, engine::PadLeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, engine::PadRightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, engine::PadLB},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, engine::PadRB},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, engine::PadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, engine::PadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, engine::PadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, engine::PadRight},
};

// Sticks and triggers share this table, and both are scaled by padAxisValue().
constexpr SdlPadAxis kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, engine::PadLX},       {SDL_CONTROLLER_AXIS_LEFTY, engine::PadLY},
    {SDL_CONTROLLER_AXIS_RIGHTX, engine::PadRX},      {SDL_CONTROLLER_AXIS_RIGHTY, engine::PadRY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, engine::PadLT}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, engine::PadRT},
};

}  // namespace

// The spans view constant arrays that live as long as the program, so callers may keep them.
std::span<const SdlKeyName> sdlKeyNames() {
    return kKeys;
}
std::span<const SdlPadButton> sdlPadButtons() {
    return kButtons;
}
std::span<const SdlPadAxis> sdlPadAxes() {
    return kAxes;
}

// The scan is linear, which is cheap for a table this short and a call per key event. The view
// points at a string literal and stays valid.
std::string_view keyName(SDL_Scancode code) {
    for (const SdlKeyName& k : kKeys)
        if (k.code == code) return k.name;
    // Empty means an unknown key, which SdlInput tests for before it queues anything.
    return {};
}

int padButton(SDL_GameControllerButton button) {
    for (const SdlPadButton& b : kButtons)
        if (b.sdl == button) return b.pad;
    // Negative so that it cannot be mistaken for a button number; callers test for >= 0.
    return -1;
}

// Works as padButton() does, with the same -1 for no match.
int padAxis(SDL_GameControllerAxis axis) {
    for (const SdlPadAxis& a : kAxes)
        if (a.sdl == axis) return a.pad;
    return -1;
}

float padAxisValue(Sint16 raw) {
    // Dividing by 32767 makes full deflection exactly 1. The lowest reading, -32768, would give
    // about -1.00003, so it is clamped to -1. No dead zone is applied: a stick resting at 300
    // reads about 0.009.
    return std::clamp(static_cast<float>(raw) / static_cast<float>(SDL_JOYSTICK_AXIS_MAX), -1.f, 1.f);
}

}  // namespace platform
