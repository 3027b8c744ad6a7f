/*
 * Translates SDL events into the engine's input queue. init() starts controller support, then
 * handle() takes one event at a time, converts its position to drawable pixels or its key to a
 * name, and queues it. Between events it remembers which finger holds which touch index and which
 * single controller is open, since later events refer to both by SDL's ids.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>

#include "engine/input/input.h"

namespace platform {

// The controller is closed before its subsystem shuts down.
SdlInput::~SdlInput() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::init() {
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Touch screens also send emulated mouse events; fingers arrive on their own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Works on scancodes, which name physical key positions, so the result does not change with the
// user's keyboard layout. An empty name means the key is not passed on.
std::string SdlInput::keyName(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return std::string(1, static_cast<char>('A' + (code - SDL_SCANCODE_A)));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return std::string(1, static_cast<char>('1' + (code - SDL_SCANCODE_1)));
    // SDL numbers the 0 key after 9, so it falls outside the range above.
    if (code == SDL_SCANCODE_0) return "0";
    static const char* const kFunction[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return kFunction[code - SDL_SCANCODE_F1];
    switch (code) {
        case SDL_SCANCODE_UP: return "Up";
        case SDL_SCANCODE_DOWN: return "Down";
        case SDL_SCANCODE_LEFT: return "Left";
        case SDL_SCANCODE_RIGHT: return "Right";
        case SDL_SCANCODE_SPACE: return "Space";
        case SDL_SCANCODE_ESCAPE: return "Escape";
        case SDL_SCANCODE_RETURN:
        // Both enter keys share one name, so either presses the focused control in MenuFocus.
        case SDL_SCANCODE_KP_ENTER: return "Return";
        case SDL_SCANCODE_TAB: return "Tab";
        case SDL_SCANCODE_BACKSPACE: return "Backspace";
        case SDL_SCANCODE_DELETE: return "Delete";
        case SDL_SCANCODE_INSERT: return "Insert";
        case SDL_SCANCODE_HOME: return "Home";
        case SDL_SCANCODE_END: return "End";
        case SDL_SCANCODE_PAGEUP: return "PageUp";
        case SDL_SCANCODE_PAGEDOWN: return "PageDown";
        case SDL_SCANCODE_LSHIFT: return "LeftShift";
        case SDL_SCANCODE_RSHIFT: return "RightShift";
        case SDL_SCANCODE_LCTRL: return "LeftControl";
        case SDL_SCANCODE_RCTRL: return "RightControl";
        case SDL_SCANCODE_LALT: return "LeftAlt";
        case SDL_SCANCODE_RALT: return "RightAlt";
        case SDL_SCANCODE_AC_BACK: return "Back";
        case SDL_SCANCODE_MENU:
        case SDL_SCANCODE_APPLICATION: return "Menu";
        default: return {};
    }
}

// Gives a finger the lowest free index and keeps it until the finger lifts. If fingers 0 and 1 are
// down and the first lifts, the next one to land becomes 0 while the other stays 1. Only a
// finger-down event allocates, so a finger that found no index has its later motion and lift
// ignored as well.
int SdlInput::fingerIndex(SDL_FingerID id, bool allocate) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    for (int i = 0; i < engine::Input::kMaxTouches; ++i) {
        bool used = false;
        for (auto& [f, idx] : fingers_) used = used || idx == i;
        if (!used) {
            fingers_[id] = i;
            return i;
        }
    }
    return -1;  // more fingers than the engine tracks
}

void SdlInput::handle(const SDL_Event& e, int drawableW, int drawableH, float scaleX, float scaleY) {
    using engine::PointerAction;
    // Mouse events come in window coordinates, which differ from pixels on high-density screens:
    // with a scale of 2, (100, 50) becomes (200, 100).
    auto mouse = [&](int x, int y) { return engine::Vec2{static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY}; };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys send repeated down events; dropping them leaves one down and one up per
            // press.
            if (e.key.repeat) return;
            const std::string name = keyName(e.key.keysym.scancode);
            if (!name.empty()) input_.queueKey(name, e.type == SDL_KEYDOWN);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events made from touches are dropped here too, so a finger is not counted
            // twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            input_.queuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                                mouse(e.button.x, e.button.y));
            return;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With flipped scrolling SDL reports the opposite sign, which is undone here.
            input_.queueWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input_.queuePointer(PointerAction::Move, mouse(e.motion.x, e.motion.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int i = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (i < 0) return;
            // Finger positions are fractions of the window, so they scale by the drawable size
            // instead: 0.5 on a width of 1920 gives 960.
            const engine::Vec2 p{e.tfinger.x * static_cast<float>(drawableW), e.tfinger.y * static_cast<float>(drawableH)};
            const auto action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                : e.type == SDL_FINGERUP ? PointerAction::Up
                                                         : PointerAction::Move;
            input_.queueTouch(i, action, p);
            // Released only after the lift is queued, which frees the index for another finger.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Only one controller is used at a time; others plugged in while it is open are
            // ignored.
            if (!pad_ && controllers_) {
                pad_ = SDL_GameControllerOpen(e.cdevice.which);
                if (pad_) {
                    // The added event carries a device index, but the later events carry an
                    // instance id, so that id is fetched here for the comparisons below.
                    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
                    input_.queueGamepadConnected(true);
                }
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && e.cdevice.which == padId_) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                padId_ = -1;
                input_.queueGamepadConnected(false);
            }
            return;
        case SDL_CONTROLLERAXISMOTION: {
            if (!pad_ || e.caxis.which != padId_) return;
            // The axis runs from -32768 to 32767, so the lowest value would come out just under -1
            // without the clamp.
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
            input_.queueGamepadAxis(e.caxis.axis, v);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!pad_ || e.cbutton.which != padId_) return;
            // The button number goes through unchanged, in SDL's own numbering, which PadButton
            // follows.
            input_.queueGamepadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        default: return;
    }
}

}  // namespace platform
