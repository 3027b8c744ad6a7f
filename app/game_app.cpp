#include "app/game_app.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/desktop.h"
#include "app/picture_commands.h"
#include "app/scenario.h"
#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_scene.h"
#include "engine/prefs/pref_store.h"

#ifndef CP_CONTENT_DIR
#define CP_CONTENT_DIR "content"
#endif

namespace app {

namespace fs = std::filesystem;

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    desktop_.reset();
    engine_.reset();
    if (!tempPrefs_.empty()) {
        std::error_code ec;
        fs::remove(tempPrefs_, ec);
        fs::remove(tempPrefs_ + ".tmp", ec);
    }
}

std::string GameApp::contentDir() const {
    if (!options_.dataDir.empty()) return options_.dataDir;
    return CP_CONTENT_DIR;
}

std::string GameApp::prefsPath() {
    if (!options_.prefsFile.empty()) return options_.prefsFile;
    if (options_.scripted()) {
        // A scripted run never touches the player's own store.
        std::string pattern = (fs::temp_directory_path() / "citypatrol-prefs-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            fs::remove(pattern);  // an empty file would read as damaged
            tempPrefs_ = pattern;
            return pattern;
        }
        return {};
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : home ? fs::path(home) / ".local" / "share" : fs::path(".");
    return (base / "citypatrol" / "prefs.json").string();
}

int GameApp::run() {
    if (!fs::is_directory(contentDir())) {
        std::cerr << "citypatrol: the content folder " << contentDir() << " does not exist (use --data DIR)\n";
        return 2;
    }
    if (options_.checkContent) return checkContent();

    engine::Engine::Config cfg;
    cfg.contentDir = contentDir();
    cfg.prefsFile = prefsPath();
    engine_ = std::make_unique<engine::Engine>(cfg);
    registerEverything(*engine_);
    // A broken configuration would only show as screens that never come; say what is wrong.
    std::vector<std::string> problems = engine_->types().problems();
    checkGameContent(*engine_, problems);
    if (!problems.empty()) {
        for (const auto& p : problems) std::cerr << p << "\n";
        std::cerr << "citypatrol: the configuration in " << contentDir() << " is broken (" << problems.size()
                  << " problem(s)); --check-content checks all of the content\n";
        return 2;
    }
    engine_->log().setForceOn(options_.log);
    if (!options_.now.empty()) engine_->clock().setFromIso(options_.now);
    for (auto& [k, v] : options_.prefInts) engine_->prefs().setInt(k, v);
    for (auto& [k, v] : options_.prefStrings) engine_->prefs().setString(k, v);

    desktop_ = std::make_unique<Desktop>(*engine_, contentDir());
    if (!options_.headless) {
        std::string error;
        if (!Desktop::displayAvailable()) {
            error = "no display found (DISPLAY is not set)";
        } else if (desktop_->openWindow(options_.scripted(), error)) {
            return options_.scripted() ? runScript() : runWindow();
        }
        std::cerr << "citypatrol: " << error << "; running " << (options_.scripted() ? "the script" : "the demo")
                  << " headless\n";
        options_.headless = true;
    }
    if (!options_.scripted()) options_.demo = true;
    return runScript();
}

void GameApp::boot() {
    // The 3D view and the interface agree on the screen size from the first frame on (the
    // window, when there is one, tells both again once it knows its own).
    const auto& input = engine_->service<engine::Input>();
    engine_->service<engine::RenderScene>().setScreenSize(input.screenSize());
    engine_->loadScene(0);
}

int GameApp::runWindow() {
    boot();
    desktop_->runInteractive();
    return 0;
}

int GameApp::runScript() {
    std::ifstream file;
    std::istream* in = &std::cin;
    std::string path = options_.demo ? (fs::path(contentDir()) / "scenarios" / "demo.txt").string() : options_.script;
    if (path != "-") {
        file.open(path);
        if (!file) {
            std::cerr << "citypatrol: cannot read the script " << path << "\n";
            return 2;
        }
        in = &file;
    }
    ScenarioRunner runner(*engine_, options_.fps, std::cout);
    extendScenario(runner, *engine_);
    addPictureCommands(runner, *engine_, *desktop_);
    if (desktop_->isOpen()) {
        // In the window the same fixed frame time applies; each frame is also shown.
        runner.setFrameRunner([this, dt = 1.0 / options_.fps] {
            engine_->step(dt);
            if (!desktop_->presentFrame()) engine_->app().quit();
        });
    }
    boot();
    runner.runFrames(1);  // the launch scene loads at the end of the first frame
    const int status = runner.run(*in);
    engine_->prefs().saveIfChanged();
    return status;
}

int GameApp::checkContent() {
    engine::Engine scratch({contentDir(), {}});
    registerEverything(scratch);
    scratch.log().setSink(nullptr);
    std::vector<std::string> problems = scratch.content().checkAll();
    checkGameContent(scratch, problems);
    if (problems.empty()) {
        std::cout << "content OK: " << contentDir() << "\n";
        return 0;
    }
    for (const auto& p : problems) std::cerr << p << "\n";
    std::cerr << problems.size() << " problem(s) in " << contentDir() << "\n";
    return 1;
}

}  // namespace app
