#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstdlib>

namespace platform {

namespace {

// GL drivers load libraries of their own and unload them when the context goes. What they
// keep allocated until exit then shows in leak reports with no module name, which no
// suppression can match; pinning every loaded library keeps those reports attributable.
void pinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

std::string noDisplayMessage() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string m =
        std::string("no display could be opened (DISPLAY=") + (display && *display ? display : "not set");
    if (wayland && *wayland) m += std::string(", WAYLAND_DISPLAY=") + wayland;
    return m + ")";
}

bool windowsAreSeen(const char* driver, const char* requested) {
    if (!driver) return false;
    const std::string d = driver;
    if (d != "offscreen" && d != "dummy") return true;
    // Asked for by name alone (headless pictures, tests): the caller knows it is unseen. A
    // list that merely allows it as a fallback does not count.
    return requested && SDL_strcasecmp(requested, driver) == 0;
}

SdlWindow::~SdlWindow() {
    close();
}

bool SdlWindow::videoStarts(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL falls back to its offscreen driver when no display answers: a window there is
    // never seen, and the game would run on unseen.
    const bool seen = windowsAreSeen(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!seen) error = noDisplayMessage();
    return seen;
}

bool SdlWindow::open(const WindowConfig& config, std::string& error) {
    close();
    if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // The display may have gone since it was asked (or answered too slowly this time).
    if (!config.offscreen && !windowsAreSeen(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
        error = noDisplayMessage();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!config.offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Multisampled first; a driver that offers no such visual or context gets a plain one.
    for (int samples : {config.samples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.width, config.height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            samples_ = samples;
            break;
        }
        if (samples == 0) break;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    pinLoadedLibraries();
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, this driver offers " + std::to_string(epoxy_gl_version());
        close();
        return false;
    }
    offscreen_ = config.offscreen;
    offscreenW_ = config.width;
    offscreenH_ = config.height;
    vsync_ = !offscreen_ && config.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    if (config.fullscreen && !offscreen_) toggleFullscreen();
    return true;
}

void SdlWindow::close() {
    // The context goes before its window. Pointers are cleared as they are released, so a second
    // call does nothing.
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    window_ = nullptr;
}

void SdlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::toggleFullscreen() {
    if (!window_ || offscreen_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

int SdlWindow::width() const {
    if (!window_) return 0;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // If SDL reports no drawable size, the requested width stands in; offscreenW_ is set for
    // visible windows too.
    return w > 0 ? w : offscreenW_;
}

int SdlWindow::height() const {
    if (!window_) return 0;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h > 0 ? h : offscreenH_;
}

}  // namespace platform
