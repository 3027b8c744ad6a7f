#pragma once
// SDL's keys and controller buttons and axes under the engine's names and numbers. Each is a
// table of SDL's own enums, so the engine's names (stored in key bindings, written in
// scenarios) never depend on how SDL numbers its keys or its controller layout.
#include <SDL.h>

#include <span>
#include <string_view>

namespace platform {

struct SdlKeyName {
    SDL_Scancode code;
    std::string_view name;
};
struct SdlPadButton {
    SDL_GameControllerButton sdl;
    int pad;  // engine::PadButton
};
struct SdlPadAxis {
    SDL_GameControllerAxis sdl;
    int pad;  // engine::PadAxis
};

// Every key the engine knows, some under two keys (both Return keys, both menu keys).
std::span<const SdlKeyName> sdlKeyNames();
// One SDL button or axis for each of the engine's.
std::span<const SdlPadButton> sdlPadButtons();
std::span<const SdlPadAxis> sdlPadAxes();

// The engine's name for a key, "" for keys the engine does not know.
std::string_view keyName(SDL_Scancode code);
// The engine's button or axis, -1 for one it does not have (paddles, touchpad, ...).
int padButton(SDL_GameControllerButton button);
int padAxis(SDL_GameControllerAxis axis);
// A controller axis reading as the engine's -1..1 (sticks; SDL's lowest reading is one step
// past -1) or 0..1 (triggers).
float padAxisValue(Sint16 raw);

}  // namespace platform
