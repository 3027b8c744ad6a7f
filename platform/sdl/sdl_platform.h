#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/sdl_window.h"

namespace engine {
class Engine;
}

namespace platform {

class GlSceneRenderer;
class GlUiRenderer;
class SdlInput;

// The desktop front end around one engine: the window (or an offscreen GL context), the
// renderer, input and the mixer. The app drives frames; this draws, presents and pumps events.
class SdlPlatform {
  public:
    SdlPlatform(engine::Engine& engine, std::string contentDir);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window (or, with config.offscreen, a context without one) and the renderer.
    // False with `error` when there is no display or no usable GL.
    bool open(const WindowConfig& config, std::string& error);
    // Installs the SDL2_mixer backend into the engine's audio system; never fails (silence).
    void openAudio();

    // Pumps pending window events, and input and controller events into the engine unless
    // `feedInput` is false (scripted runs). False once the window was closed.
    bool pumpEvents(bool feedInput = true);
    // Draws the engine's current frame into the back buffer.
    void render();
    // Draws it only when it differs from the frame drawn last (or the window lost what it
    // showed); true when it drew, and the frame is to be presented.
    bool renderIfChanged();
    void present();
    // Writes what render() drew last as PNG; false with `error`.
    bool screenshot(const std::string& path, std::string& error);

    // Runs frames in real time until the window closes or the game quits, honouring the
    // engine's frame-rate target. It rests: a frame that shows nothing new is not drawn, after
    // kRestAfterFrames of them the loop waits for input (kRestWaitMs at most a frame), and
    // after kRestAfterSeconds without input what moves on screen is shown at kRestFps where
    // mayRest allows it. With `fixedStep` > 0 each frame advances the game by that
    // much and the first frame runs before any input is read, as a script's first frame does.
    void runInteractive(double fixedStep = 0);

    int width() const { return window_.width(); }
    // Draw calls the interface took in the last render.
    int uiDrawCalls() const;
    int height() const { return window_.height(); }
    bool isOpen() const { return window_.isOpen(); }

    // Called when the window loses focus or is minimised.
    std::function<void()> onFocusLost;
    // Whether what moves on screen may drop to the resting pace when the player is away (a
    // menu's own motion; never a level in play or its cutscenes). Unset: never.
    std::function<bool()> mayRest;
    // Folder where F12 writes its screenshots.
    std::string screenshotDir = ".";
    // The player's own window: its size and full screen are kept in the desktop settings.
    bool remembersWindow = false;

    static constexpr int kRestAfterFrames = 30;
    static constexpr int kRestWaitMs = 100;
    static constexpr double kRestAfterSeconds = 30;
    static constexpr double kRestFps = 6;

  private:
    // Builds the frame's draw data; its signature.
    std::uint64_t prepareFrame();
    void draw();
    void handleWindowEvent(const void* sdlEvent);
    void resized();
    void keyScreenshot();

    engine::Engine& engine_;
    std::string contentDir_;
    SdlWindow window_;
    std::unique_ptr<GlSceneRenderer> scene_;
    std::unique_ptr<GlUiRenderer> ui_;
    std::unique_ptr<SdlInput> input_;
    bool closed_ = false;
    std::uint64_t lastDrawn_ = 0;  // the signature of the frame in the back buffer
    bool damaged_ = true;          // the window needs drawing whatever the frame shows
    std::uint64_t lastInput_ = 0;  // performance counter at the player's last input
    int shotCounter_ = 0;
};

}  // namespace platform
