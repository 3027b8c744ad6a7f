#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/desktop_settings.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/frame_signature.h"
#include "engine/render/render_scene.h"
#include "engine/ui/menu_focus.h"
#include "engine/ui/ui_system.h"
#include "platform/sdl/gl_scene_renderer.h"
#include "platform/sdl/gl_ui_renderer.h"
#include "platform/sdl/mixer_audio_backend.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/window_icon.h"

namespace platform {

namespace {

// What a player does (as opposed to what the window system reports).
bool isPlayerInput(Uint32 type) {
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_WINDOWEVENT:
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlPlatform::SdlPlatform(engine::Engine& engine, std::string contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)) {}

SdlPlatform::~SdlPlatform() {
    // GL objects go before their context.
    ui_.reset();
    scene_.reset();
    input_.reset();
    window_.close();
}

bool SdlPlatform::open(const WindowConfig& config, std::string& error) {
    if (!window_.open(config, error)) return false;
    // A missing icon leaves the desktop's own; it is no reason to stop.
    if (!config.offscreen) setWindowIcon(window_.handle(), findWindowIcon(contentDir_));
    scene_ = std::make_unique<GlSceneRenderer>();
    ui_ = std::make_unique<GlUiRenderer>(engine_, (std::filesystem::path(contentDir_) / "fonts").string());
    if (!scene_->init(error) || !ui_->init(error)) {
        ui_.reset();
        scene_.reset();
        window_.close();
        return false;
    }
    if (!config.offscreen) {
        input_ = std::make_unique<SdlInput>(engine_.service<engine::Input>());
        input_->init();
    }
    resized();
    return true;
}

void SdlPlatform::openAudio() {
    auto backend = std::make_unique<MixerAudioBackend>();
    // The text open() returns is only logged; the backend is installed whatever it says.
    engine_.log().info(backend->open());
    engine_.service<engine::AudioSystem>().setBackend(std::move(backend));
}

void SdlPlatform::resized() {
    const int w = window_.width(), h = window_.height();
    // Without a window both sizes are 0; the engine then keeps the last size it was given.
    if (w <= 0 || h <= 0) return;
    engine_.service<engine::Input>().queueScreenSize(w, h);
    engine_.service<engine::RenderScene>().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
}

bool SdlPlatform::pumpEvents(bool feedInput) {
    SDL_Event e;
    int winW = 0, winH = 0;
    if (window_.handle()) SDL_GetWindowSize(window_.handle(), &winW, &winH);
    const float sx = winW > 0 ? static_cast<float>(window_.width()) / static_cast<float>(winW) : 1.f;
    const float sy = winH > 0 ? static_cast<float>(window_.height()) / static_cast<float>(winH) : 1.f;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(&e);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                    window_.toggleFullscreen();
                    if (remembersWindow)
                        engine_.service<engine::DesktopSettings>().setFullscreen(window_.fullscreen());
                }
                if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12) keyScreenshot();
                break;
            default:
                break;
        }
        if (isPlayerInput(e.type)) lastInput_ = SDL_GetPerformanceCounter();
        if (input_ && feedInput) input_->handle(e, window_.width(), window_.height(), sx, sy);
    }
    return !closed_;
}

void SdlPlatform::handleWindowEvent(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.window.event) {
        case SDL_WINDOWEVENT_RESIZED:
            // The windowed size, in window coordinates, is what the next start opens with.
            if (remembersWindow && !window_.fullscreen())
                engine_.service<engine::DesktopSettings>().setWindowSize(e.window.data1, e.window.data2);
            resized();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            resized();
            break;
        // The window system may have lost what was shown (uncovered, restored, shown again).
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            damaged_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            engine_.prefs().saveIfChanged(engine_.time().realtimeSinceStartup);
            if (onFocusLost) onFocusLost();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        default:
            break;
    }
}

std::uint64_t SdlPlatform::prepareFrame() {
    // Rebuilt here so the draw data matches the scene as it stands after the frame's sweep.
    auto& rs = engine_.service<engine::RenderScene>();
    rs.build();
    const engine::PrefStore& prefs = engine_.prefs();
    ui_->setNotice(prefs.saveFailing()                                  ? "Progress could not be saved"
                   : prefs.mode() == engine::PrefStore::Mode::NotSaving ? "Progress is not being saved"
                                                                        : "");
    const auto* focus = engine_.findService<engine::MenuFocus>();
    ui_->setHighlight(focus ? focus->highlight() : std::nullopt);
    ui_->prepare();
    engine::FrameSignature sig;
    sig.add(window_.width());
    sig.add(window_.height());
    sig.add(rs.frame());
    if (const auto* ui = engine_.findService<engine::UiSystem>()) sig.add(ui->drawLists());
    sig.add(ui_->notice());
    const auto& hl = ui_->highlight();
    sig.add(hl.has_value());
    if (hl) {
        sig.add(hl->min);
        sig.add(hl->max);
    }
    return sig.value();
}

void SdlPlatform::render() {
    if (!window_.isOpen()) return;
    lastDrawn_ = prepareFrame();
    draw();
}

bool SdlPlatform::renderIfChanged() {
    if (!window_.isOpen()) return false;
    const std::uint64_t sig = prepareFrame();
    if (sig == lastDrawn_ && !damaged_) return false;
    lastDrawn_ = sig;
    draw();
    return true;
}

void SdlPlatform::draw() {
    damaged_ = false;
    const int w = window_.width(), h = window_.height();
    const auto& rs = engine_.service<engine::RenderScene>();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->draw(rs.frame(), w, h);
    ui_->draw(w, h, *scene_);
}

void SdlPlatform::present() {
    window_.swap();
}

int SdlPlatform::uiDrawCalls() const {
    return ui_ ? ui_->drawCallsLastFrame() : 0;
}

bool SdlPlatform::screenshot(const std::string& path, std::string& error) {
    if (!window_.isOpen()) {
        error = "no window to capture";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The back buffer still holds the frame drawn last (it is read before the swap).
    glReadBuffer(GL_BACK);
    return writeFramebufferPng(path, window_.width(), window_.height(), error);
}

void SdlPlatform::keyScreenshot() {
    namespace fs = std::filesystem;
    // With an error code these calls do not throw. A folder that cannot be made shows up below as
    // a failed write.
    std::error_code ec;
    fs::create_directories(screenshotDir, ec);
    fs::path file;
    // Skips names already taken: with 1 to 3 on disk the first shot becomes 4. The counter lives
    // on in the object, so the next search starts at 5.
    do {
        file = fs::path(screenshotDir) / ("citypatrol-" + std::to_string(++shotCounter_) + ".png");
    } while (fs::exists(file, ec) && shotCounter_ < 100000);
    // The key arrives between frames: draw the current frame again to capture it.
    render();
    std::string error;
    if (writeFramebufferPng(file.string(), window_.width(), window_.height(), error))
        std::cerr << "citypatrol: screenshot " << file.string() << "\n";
    else
        std::cerr << "citypatrol: " << error << "\n";
}

void SdlPlatform::runInteractive(double fixedStep) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    if (fixedStep > 0) {
        engine_.step(fixedStep);
        render();
        present();
    }
    lastInput_ = last;
    Uint64 lastShown = last;
    int unchanged = 0;  // frames in a row that showed nothing new
    while (!engine_.app().quitRequested()) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        // At rest the loop waits for input, a tenth of a second at most (the game's own timers
        // go on). A recorded session keeps its fixed pace.
        const bool idle =
            static_cast<double>(frameStart - lastInput_) / freq > kRestAfterSeconds && mayRest && mayRest();
        const bool resting = fixedStep <= 0 && (unchanged >= kRestAfterFrames || idle);
        if (resting) {
            SDL_WaitEventTimeout(nullptr, kRestWaitMs);
            frameStart = SDL_GetPerformanceCounter();
        }
        if (!pumpEvents()) break;
        // A stall (a dragged window, a breakpoint) counts as a tenth of a second at most.
        const double dt = std::clamp(static_cast<double>(frameStart - last) / freq, 0.0, 0.1);
        last = frameStart;
        engine_.step(fixedStep > 0 ? fixedStep : dt);
        // Left alone, a menu's own motion (a lapping bike, a flashing light bar) is shown at a
        // resting pace; the first input brings the full frame rate back.
        const bool inputNow = lastInput_ >= frameStart;
        const bool due =
            !idle || inputNow || static_cast<double>(frameStart - lastShown) / freq >= 1.0 / kRestFps;
        const bool drew = due && renderIfChanged();
        if (drew) {
            present();
            lastShown = frameStart;
            unchanged = 0;
        } else if (!idle) {
            unchanged = std::min(unchanged + 1, kRestAfterFrames);
        }
        if (inputNow) unchanged = 0;
        if (fixedStep <= 0 && (unchanged >= kRestAfterFrames || (idle && !inputNow))) continue;
        // The game's target, else the display's rate with vsync (a frame not shown waited for
        // no swap), else 60.
        int target = engine_.app().targetFrameRate();
        if (target <= 0 && (!window_.vsync() || !drew)) target = 60;
        if (target > 0) {
            const double budget = 1.0 / target;
            for (;;) {
                const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
                if (spent >= budget) break;
                const double left = budget - spent;
                if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
            }
        }
    }
}

}  // namespace platform
