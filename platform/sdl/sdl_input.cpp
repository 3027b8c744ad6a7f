/*
 * Translates one SDL event at a time into calls on the engine's input queue. init() comes first,
 * as controllers are opened only if their subsystem started. Positions leave here in drawable
 * pixels, whether they came from the mouse or a finger. Between events it remembers which finger
 * holds which touch index and which single controller is open.
 */
#include "platform/sdl/sdl_input.h"

#include "engine/input/input.h"
#include "platform/sdl/sdl_input_map.h"

namespace platform {

SdlInput::~SdlInput() {
    // The controller is closed before the subsystem it belongs to shuts down.
    if (pad_) SDL_GameControllerClose(pad_);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::init() {
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Touch screens also send emulated mouse events; fingers arrive on their own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Gives a finger the lowest free index and keeps it until the finger lifts. With fingers on 0 and
// 1, lifting the first frees 0 for the next touch while the other stays 1.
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
    // Mouse events come in window coordinates: at a scale of 2, x = 100 becomes 200.
    auto mouse = [&](int x, int y) {
        return engine::Vec2{static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY};
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key is queued as one press and one release.
            if (e.key.repeat) return;
            const std::string_view name = keyName(e.key.keysym.scancode);
            if (!name.empty()) input_.queueKey(std::string(name), e.type == SDL_KEYDOWN);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events made up from touches are skipped here and below, or a finger would
            // count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            input_.queuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                                mouse(e.button.x, e.button.y));
            return;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports its steps with the sign reversed; negating them gives one
            // direction on every system.
            input_.queueWheel(
                static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input_.queuePointer(PointerAction::Move, mouse(e.motion.x, e.motion.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down may claim an index; moves and lifts of an untracked finger
            // are dropped.
            const int i = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (i < 0) return;
            // SDL gives finger positions as fractions of the window, so they scale by the full
            // size: 0.5 of 1920 is 960.
            const engine::Vec2 p{e.tfinger.x * static_cast<float>(drawableW),
                                 e.tfinger.y * static_cast<float>(drawableH)};
            const auto action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                : e.type == SDL_FINGERUP ? PointerAction::Up
                                                         : PointerAction::Move;
            input_.queueTouch(i, action, p);
            // Freed only after the Up is queued, which still needs the index.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_ && controllers_) {
                // Here `which` is a device index, but in the later controller events it is an
                // instance id, so the id is looked up and kept for comparing.
                pad_ = SDL_GameControllerOpen(e.cdevice.which);
                if (pad_) {
                    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
                    input_.queueGamepadConnected(true);
                }
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Other controllers may come and go without touching the open one.
            if (pad_ && e.cdevice.which == padId_) {
                SDL_GameControllerClose(pad_);
                // Cleared so that the next controller added can be opened and the destructor does
                // not close this one twice.
                pad_ = nullptr;
                padId_ = -1;
                input_.queueGamepadConnected(false);
            }
            return;
        case SDL_CONTROLLERAXISMOTION: {
            if (!pad_ || e.caxis.which != padId_) return;
            const int axis = padAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
            // Axes and buttons without an engine number come back as -1 and are not queued.
            if (axis >= 0) input_.queueGamepadAxis(axis, padAxisValue(e.caxis.value));
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!pad_ || e.cbutton.which != padId_) return;
            if (const int b = padButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)); b >= 0)
                input_.queueGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        default:
            return;
    }
}

}  // namespace platform
