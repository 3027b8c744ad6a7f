#pragma once
#include <string>

struct SDL_Window;

namespace platform {

struct WindowConfig {
    std::string title = "City Patrol";
    int width = 1280;
    int height = 720;
    // No visible window: SDL's offscreen video driver gives a real GL context without a
    // display (headless screenshots).
    bool offscreen = false;
    bool vsync = true;
    bool fullscreen = false;  // the desktop's size, borderless
    int samples = 0;          // multisampling, samples a pixel (0: none); without it where refused
};

// "no display could be opened (DISPLAY=...)", naming what the environment points at.
std::string noDisplayMessage();
// Whether a window on SDL's chosen video `driver` is one a player sees: not the offscreen or
// dummy driver, unless SDL_VIDEODRIVER (`requested`) names exactly that one.
bool windowsAreSeen(const char* driver, const char* requested);

// An SDL window with an OpenGL 3.3 core context, loaded through epoxy. Opening initialises
// SDL's video subsystem; closing (or destruction) releases both.
class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False with `error` when there is no display, no GL 3.3 or the window cannot be made.
    bool open(const WindowConfig& config, std::string& error);
    // Whether SDL's video starts here on a display a player sees, without opening anything.
    static bool videoStarts(std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    bool offscreen() const { return offscreen_; }

    void swap();
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Size of the GL drawable in pixels (differs from the window size on high-dpi screens).
    int width() const;
    int height() const;
    // Whether the swap interval waits for the display (then the loop need not sleep).
    bool vsync() const { return vsync_; }
    SDL_Window* handle() const { return window_; }

    // Multisampling samples a pixel the window got (0: none).
    int samples() const { return samples_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    int offscreenW_ = 0, offscreenH_ = 0;
    int samples_ = 0;
};

}  // namespace platform
