#pragma once
#include <memory>
#include <string>

namespace engine {
class Engine;
}
namespace platform {
class SdlPlatform;
class UrlOpener;
}  // namespace platform

namespace app {

// The desktop front end as the app drives it. Built without SDL, every opening call fails
// with a message saying so, and the game runs headless.
class Desktop {
  public:
    Desktop(engine::Engine& engine, std::string contentDir);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Whether a display is named to open a window on.
    static bool displayAvailable();
    // Whether the named display can be reached (false with `error` when not).
    static bool displayReachable(std::string& error);

    // A visible window with audio, the focus hook and the browser for the game's links.
    // `scripted`: no vsync, and the real input is not fed to the game (scripts stay
    // deterministic).
    bool openWindow(bool scripted, std::string& error);
    // A window of this size (from --size) instead of the kept or default one.
    void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    // Multisampling of the window (0 off, 2 or 4) instead of the desktop setting.
    void setSamples(int n) { samples_ = n; }
    // An offscreen GL context for headless screenshots, opened on first use.
    bool ensureOffscreen(std::string& error);
    bool isOpen() const;

    // One scripted frame's presentation: events pumped, the frame drawn and shown. False
    // once the window was closed.
    bool presentFrame();
    // Real-time play until the window closes or the game quits; the store is saved after.
    // `fixedStep` > 0: every frame advances the game by that many seconds (a recorded session).
    void runInteractive(double fixedStep = 0);
    // Draws the current frame and writes it as PNG.
    bool screenshot(const std::string& path, std::string& error);

  private:
    engine::Engine& engine_;
    std::string contentDir_;
    std::unique_ptr<platform::SdlPlatform> platform_;
    std::unique_ptr<platform::UrlOpener> opener_;
    bool scripted_ = false;
    int width_ = 0, height_ = 0;
    int samples_ = -1;  // -1: the desktop setting
};

}  // namespace app
