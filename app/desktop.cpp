/*
 * Ties the engine to an SDL window, or, built without CP_HAVE_SDL, answers each opening call with
 * an error message. openWindow and ensureOffscreen both fill platform_, and the drawing calls
 * check it through isOpen first. Sizes and samples set by the caller are read only in openWindow,
 * so they must be set before it. The hooks installed there hold this object and the engine, so the
 * engine must outlive it.
 */
#include "app/desktop.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/desktop_settings.h"
#include "engine/prefs/pref_store.h"
#include "game/core/focus_pause.h"
#include "game/core/manager.h"

#ifdef CP_HAVE_SDL
#include <iostream>

#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/url_opener.h"
#endif

namespace app {

#ifdef CP_HAVE_SDL

Desktop::Desktop(engine::Engine& engine, std::string contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)) {}

Desktop::~Desktop() {
    // opener_ exists only after openWindow succeeded, which is also when the engine got a callback
    // holding `this`. Left in place, that callback would reach into a destroyed object.
    if (opener_) engine_.app().setUrlOpener(nullptr);
}

bool Desktop::displayAvailable() {
    // A variable that is set but empty counts as missing.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
}

bool Desktop::displayReachable(std::string& error) {
    return platform::SdlWindow::videoStarts(error);
}

bool Desktop::isOpen() const {
    // platform_ is null before the first opening and after a failed openWindow.
    return platform_ && platform_->isOpen();
}

bool Desktop::openWindow(bool scripted, std::string& error) {
    // Kept for presentFrame, which tells pumpEvents whether real input counts.
    scripted_ = scripted;
    platform_ = std::make_unique<platform::SdlPlatform>(engine_, contentDir_);
    platform::WindowConfig config;
    config.vsync = !scripted;
    if (!scripted) {
        // The player's window opens as it was left; scripts keep the fixed 1280 x 720.
        const auto& settings = engine_.service<engine::DesktopSettings>();
        if (settings.windowWidth() > 0 && settings.windowHeight() > 0) {
            config.width = settings.windowWidth();
            config.height = settings.windowHeight();
        }
        config.fullscreen = settings.fullscreen();
    }
    // A size from setSize wins over the kept one, for scripts too: with 1600 x 900 kept,
    // setSize(800, 600) opens 800 x 600. Both sides must be positive, or neither is used.
    if (width_ > 0 && height_ > 0) {
        config.width = width_;
        config.height = height_;
    }
    // Zero is a real choice (off), so only a negative value falls back to the setting.
    config.samples = samples_ >= 0 ? samples_ : engine_.service<engine::DesktopSettings>().multisample();
    if (!platform_->open(config, error)) {
        // Dropped so that isOpen stays false and no later call draws on a half-opened platform.
        platform_.reset();
        return false;
    }
    platform_->onFocusLost = [this] { game::onApplicationFocusLost(engine_); };
    platform_->remembersWindow = !scripted;
    // The menus may rest when the player is away; a level (and its cutscenes) keeps its pace.
    platform_->mayRest = [] {
        return !game::Manager::GamePlayManager().get() && !game::Manager::BikeGameManager().get();
    };
    opener_ = std::make_unique<platform::UrlOpener>();
    engine_.app().setUrlOpener([this](const std::string& address) {
        std::string why;
        if (opener_->open(address, why)) return true;
        std::cerr << "citypatrol: cannot open " << address << ": " << why << "\n";
        return false;
    });
    // A store at data/prefs.json puts pictures in data/screenshots; a store with no path uses the
    // working folder.
    const std::filesystem::path prefs = engine_.prefs().path();
    platform_->screenshotDir =
        (prefs.empty() ? std::filesystem::path(".") : prefs.parent_path() / "screenshots").string();
    platform_->openAudio();
    return true;
}

bool Desktop::ensureOffscreen(std::string& error) {
    if (isOpen()) return true;
    // Opened in a local first, so a failure leaves platform_ as it was. Success replaces a
    // platform whose window was closed.
    auto p = std::make_unique<platform::SdlPlatform>(engine_, contentDir_);
    platform::WindowConfig config;
    config.offscreen = true;
    // The size the game already lays out for, so taking a picture changes nothing.
    auto& input = engine_.service<engine::Input>();
    config.width = input.screenWidth();
    config.height = input.screenHeight();
    if (!p->open(config, error)) return false;
    platform_ = std::move(p);
    return true;
}

bool Desktop::presentFrame() {
    if (!isOpen()) return false;
    // The answer is taken before drawing, so the frame in which the window closes is still
    // rendered before false is returned.
    const bool open = platform_->pumpEvents(!scripted_);
    platform_->render();
    platform_->present();
    return open;
}

void Desktop::runInteractive(double fixedStep) {
    if (isOpen()) platform_->runInteractive(fixedStep);
    // Saved after the loop, so changes made during play are included, and also when no window was
    // open.
    engine_.prefs().saveAtQuit();
    engine_.service<engine::DesktopSettings>().saveAtQuit();
}

bool Desktop::screenshot(const std::string& path, std::string& error) {
    if (!isOpen()) {
        error = "no window";
        return false;
    }
    // Renders afresh without presenting, so the picture shows the current state and the window's
    // shown frame is not advanced.
    platform_->render();
    return platform_->screenshot(path, error);
}

#else

Desktop::Desktop(engine::Engine& engine, std::string contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)) {}
Desktop::~Desktop() = default;
bool Desktop::displayAvailable() {
    return false;
}
bool Desktop::displayReachable(std::string& error) {
    error = "this build has no window";
    return false;
}
bool Desktop::isOpen() const {
    return false;
}
bool Desktop::openWindow(bool, std::string& error) {
    error = "this build has no window (SDL2, SDL2_mixer, SDL2_ttf or epoxy was missing)";
    return false;
}
bool Desktop::ensureOffscreen(std::string& error) {
    // Goes through openWindow only to get its message and its false.
    return openWindow(false, error);
}
bool Desktop::presentFrame() {
    return false;
}
void Desktop::runInteractive(double) {
    engine_.prefs().saveAtQuit();
    engine_.service<engine::DesktopSettings>().saveAtQuit();
}
bool Desktop::screenshot(const std::string&, std::string& error) {
    return openWindow(false, error);
}

#endif

}  // namespace app
