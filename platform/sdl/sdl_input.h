#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>

namespace engine {
class Input;
}

namespace platform {

// Turns SDL events into the engine's input queue: the mouse as the primary pointer, touch
// fingers by small stable ids, keys by the engine's key names, and the first game controller
// (sticks and triggers as axes -1..1 / 0..1, buttons and axes by the engine's numbering; see
// sdl_input_map.h).
class SdlInput {
  public:
    explicit SdlInput(engine::Input& input) : input_(input) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Opens the controller subsystem (a machine without one just has no controllers).
    void init();
    // `scaleX/Y` take window coordinates to drawable pixels (high-dpi screens).
    void handle(const SDL_Event& e, int drawableW, int drawableH, float scaleX, float scaleY);

  private:
    int fingerIndex(SDL_FingerID id, bool allocate);

    engine::Input& input_;
    bool controllers_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace platform
