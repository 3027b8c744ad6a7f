#pragma once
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
    void present();
    // Writes what render() drew last as PNG; false with `error`.
    bool screenshot(const std::string& path, std::string& error);

    // Runs frames in real time until the window closes or the game quits, honouring the
    // engine's frame-rate target. With `fixedStep` > 0 each frame advances the game by that
    // much and the first frame runs before any input is read, as a script's first frame does.
    void runInteractive(double fixedStep = 0);

    int width() const { return window_.width(); }
    // Draw calls the interface took in the last render.
    int uiDrawCalls() const;
    int height() const { return window_.height(); }
    bool isOpen() const { return window_.isOpen(); }

    // Called when the window loses focus or is minimised.
    std::function<void()> onFocusLost;
    // Folder where F12 writes its screenshots.
    std::string screenshotDir = ".";
    // The player's own window: its size and full screen are kept in the desktop settings.
    bool remembersWindow = false;

private:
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
    int shotCounter_ = 0;
};

}  // namespace platform
