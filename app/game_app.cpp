#include "app/game_app.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/desktop.h"
#include "app/picture_commands.h"
#include "app/scenario.h"
#include "app/wiring.h"
#include "app/xdg_paths.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/desktop_settings.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render_scene.h"
#include "engine/ui/ui_system.h"
#include "game/core/menu_keys.h"
#include "game/services/analytics.h"
#include "packages/ads/ad_network.h"
#include "packages/analytics/event_analytics.h"

namespace app {

namespace fs = std::filesystem;

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    recorder_.finish();
    desktop_.reset();
    engine_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        fs::remove_all(tempDir_, ec);
    }
}

std::string GameApp::contentDir() const {
    if (!options_.dataDir.empty()) return options_.dataDir;
    // An installed game keeps its content beside its binary: PREFIX/share/citypatrol/content
    // (a build folder holds a link of that name to the tree's content).
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "citypatrol" / "content";
        if (fs::is_directory(installed / "scenes", ec)) return installed.string();
    }
    return "content";
}

std::string GameApp::prefsPath(bool fresh) {
    if (!fresh) {
        if (!options_.prefsFile.empty()) return options_.prefsFile;
        return (dataHome() / "prefs.json").string();
    }
    // Never the player's own store: a folder only this run can enter, gone at exit.
    if (tempDir_.empty()) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "citypatrol-XXXXXX").string();
        if (ec) pattern = "/tmp/citypatrol-XXXXXX";
        if (::mkdtemp(pattern.data())) {
            tempDir_ = pattern;
        } else {
            std::cerr << "citypatrol: cannot make a temporary folder for the preference store; it is kept in "
                         "memory\n";
            return {};
        }
    }
    return (fs::path(tempDir_) / "prefs.json").string();
}

// The player's own run keeps its desktop settings (they are no progress) in the config folder,
// moved there once from beside the store where earlier versions kept them. A run with a store
// of its own (--prefs, a script, the demo) keeps them beside that store, so a test never reads
// the player's bindings.
std::string GameApp::desktopPath(bool fresh, const std::string& prefsFile) const {
    if (fresh || options_.scripted() || !options_.prefsFile.empty() || prefsFile.empty()) return {};
    const fs::path target = configHome() / engine::DesktopSettings::kFileName;
    const fs::path old = fs::path(prefsFile).parent_path() / engine::DesktopSettings::kFileName;
    const std::string note = moveOnce(old, target);
    if (!note.empty()) std::cerr << "citypatrol: " << note << "\n";
    std::error_code ec;
    // A move that failed leaves the settings where they were, and they are used from there.
    if (!fs::exists(fs::symlink_status(target, ec)) && fs::exists(fs::symlink_status(old, ec)))
        return old.string();
    return target.string();
}

// Next to the preference store unless named: the player's data folder in play, the run's own
// temporary folder for a script or the demo.
std::string GameApp::analyticsPath(const std::string& prefsFile) const {
    if (!options_.analyticsFile.empty()) return options_.analyticsFile;
    if (prefsFile.empty()) return {};
    return (fs::path(prefsFile).parent_path() / "analytics.jsonl").string();
}

bool GameApp::buildEngine(bool freshStore) {
    engine::Engine::Config cfg;
    cfg.contentDir = contentDir();
    cfg.prefsFile = prefsPath(freshStore);
    engine_ = std::make_unique<engine::Engine>(cfg);
    engine_->setDesktopFile(desktopPath(freshStore, cfg.prefsFile));
    // The store said what is wrong with the path.
    if (!engine_->prefs().usable()) return false;
    registerEverything(*engine_);
    engine_->service<game::Analytics>().setOutput(analyticsPath(cfg.prefsFile));
    // In play the event service's check completes off the frame loop, as a real one does; a
    // script keeps it on the virtual clock.
    engine_->service<analytics::EventAnalytics>().setDelivery(
        options_.scripted() ? analytics::EventAnalytics::Delivery::NextFrame
                            : analytics::EventAnalytics::Delivery::WorkerThread);
    // Ads fill in play (a script sees none unless it asks: runScript); the network runs on the
    // virtual clock until the window's own loop starts it on a thread of its own.
    engine_->service<ads::AdNetwork>().setMode(ads::parseAdMode(options_.ads).value_or(ads::AdMode::Fill));
    engine_->log().setForceOn(options_.log);
    if (!options_.now.empty()) engine_->clock().setFromIso(options_.now);
    for (auto& [k, v] : options_.prefInts) engine_->prefs().setInt(k, v);
    for (auto& [k, v] : options_.prefStrings) engine_->prefs().setString(k, v);

    // A broken configuration would only show as screens that never come; say what is wrong.
    std::vector<std::string> problems = engine_->types().problems();
    checkGameContent(*engine_, problems);
    checkBootScenes(*engine_, problems);
    if (!problems.empty()) {
        for (const auto& p : problems) std::cerr << "citypatrol: " << p << "\n";
        std::cerr << "citypatrol: the configuration in " << contentDir()
                  << " is broken and cannot start the game (" << problems.size()
                  << " problem(s)); --check-content checks all of the content\n";
        return false;
    }
    desktop_ = std::make_unique<Desktop>(*engine_, contentDir());
    if (options_.msaa >= 0) desktop_->setSamples(options_.msaa);
    if (options_.width > 0) {
        desktop_->setSize(options_.width, options_.height);
        // Headless too: the interface lays out (and pictures are taken) at this size.
        engine_->service<engine::Input>().queueScreenSize(options_.width, options_.height);
    }
    return true;
}

int GameApp::run() {
    const int status = start();
    // A recording that could not be written whole is a failed run, whatever else went well.
    if (!recorder_.finish() && status == 0) return 1;
    return status;
}

int GameApp::start() {
    if (!fs::is_directory(contentDir())) {
        std::cerr << "citypatrol: the content folder " << contentDir()
                  << " does not exist (use --data DIR)\n";
        return 2;
    }
    if (options_.checkContent) return checkContent();
    if (!options_.script.empty() && options_.script != "-" && fs::is_directory(options_.script)) {
        std::cerr << "citypatrol: the script " << options_.script << " is a folder, not a file\n";
        return 2;
    }

    if (!options_.record.empty() && !openRecording()) return 2;

    // Without a window and without a script the demo runs, on a store of its own: it never
    // touches the player's progress (nor accepts the privacy policy for the player).
    const bool scripted = options_.scripted();
    std::string noWindow;
    if (options_.headless)
        noWindow = "headless";
    else if (!Desktop::displayAvailable())
        noWindow = "no display found (DISPLAY is not set)";
    else if (!scripted) {
        // Known before the player's store is opened for play.
        std::string error;
        if (!Desktop::displayReachable(error)) noWindow = error;
    }
    const bool demoOnly = !scripted && !noWindow.empty();
    // A script or the demo uses a fresh store unless --prefs names one.
    const bool fresh = demoOnly || (scripted && options_.prefsFile.empty());
    if (!buildEngine(fresh)) return 2;

    if (noWindow.empty()) {
        std::string error;
        if (desktop_->openWindow(scripted, error)) return scripted ? runScript() : runWindow();
        noWindow = error;
        if (!scripted) {
            // The player's store was opened for play; the demo gets its own.
            desktop_.reset();
            engine_.reset();
            if (!buildEngine(true)) return 2;
        }
    }
    if (noWindow != "headless")
        std::cerr << "citypatrol: " << noWindow << "; running " << (scripted ? "the script" : "the demo")
                  << " headless\n";
    options_.headless = true;
    if (!scripted) options_.demo = true;
    return runScript();
}

bool GameApp::openRecording() {
    const fs::path path = options_.record;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        std::cerr << "citypatrol: --record " << options_.record << " is a folder, not a file\n";
        return false;
    }
    // Writing the recording over a file the run reads or keeps would lose that file.
    const std::pair<const char*, std::string> kept[] = {
        {"the script", options_.script == "-" ? "" : options_.script},
        {"the preference store", options_.prefsFile},
        {"the analytics file", options_.analyticsFile}};
    for (const auto& [what, other] : kept)
        if (!other.empty() && fs::exists(path, ec) && fs::equivalent(path, other, ec)) {
            std::cerr << "citypatrol: --record " << options_.record << " is " << what
                      << " itself; name another file\n";
            return false;
        }
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        std::cerr << "citypatrol: --record " << options_.record << ": the folder " << folder.string()
                  << " does not exist\n";
        return false;
    }
    std::string error;
    if (!recorder_.open(options_.record, error)) {
        std::cerr << "citypatrol: --record: " << error << "\n";
        return false;
    }
    return true;
}

void GameApp::startRecording() {
    if (options_.record.empty()) return;
    // The ad network changes what the session sees; the rest of the start is on the line already.
    recorder_.attach(*engine_, options_.fps,
                     "--ads " + std::string(ads::toString(engine_->service<ads::AdNetwork>().mode())));
}

void GameApp::boot() {
    // The 3D view and the interface agree on the screen size from the first frame on (the
    // window, when there is one, tells both again once it knows its own).
    const auto& input = engine_->service<engine::Input>();
    const engine::Vec2 size = options_.width > 0 ? engine::Vec2(static_cast<float>(options_.width),
                                                                static_cast<float>(options_.height))
                                                 : input.screenSize();
    engine_->service<engine::RenderScene>().setScreenSize(size);
    // The window (or a screenshot's offscreen context) builds the draw data when it draws.
    engine_->service<engine::RenderScene>().setBuildEachFrame(false);
    engine_->service<engine::UiSystem>().setBuildEachFrame(false);
    // The player's volumes reach the mixer before the first clip plays.
    engine_->service<engine::DesktopSettings>();
    game::installMenuKeys(*engine_);
    engine_->loadScene(0);
}

int GameApp::runWindow() {
    // A recorded session keeps the ads on the frame clock, as a script has them, so the replay
    // meets the same ads at the same frames.
    if (options_.record.empty()) engine_->service<ads::AdNetwork>().setThreaded(true);
    startRecording();
    boot();
    // A recorded session runs at the fixed frame time of a script, so that the script replays it.
    desktop_->runInteractive(options_.record.empty() ? 0.0 : 1.0 / options_.fps);
    return 0;
}

int GameApp::runScript() {
    std::ifstream file;
    std::istream* in = &std::cin;
    std::string path =
        options_.demo ? (fs::path(contentDir()) / "scenarios" / "demo.txt").string() : options_.script;
    if (path != "-") {
        // A large file is refused before anything runs; a stream (a pipe, a device) is held to
        // the same bound as it is read.
        std::error_code ec;
        if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) > ScenarioRunner::kMaxScriptBytes &&
            !ec) {
            std::cerr << "citypatrol: the script " << path << " is larger than "
                      << (ScenarioRunner::kMaxScriptBytes >> 20) << " MB\n";
            return 2;
        }
        file.open(path);
        if (!file) {
            std::cerr << "citypatrol: cannot read the script " << path << "\n";
            return 2;
        }
        in = &file;
    }
    if (options_.ads.empty()) engine_->service<ads::AdNetwork>().setMode(ads::AdMode::NoFill);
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
    startRecording();
    boot();
    runner.runFrames(1);  // the launch scene loads at the end of the first frame
    const int status = runner.run(*in);
    engine_->prefs().saveAtQuit();
    engine_->service<engine::DesktopSettings>().saveAtQuit();
    return status;
}

int GameApp::checkContent() {
    engine::Engine scratch({contentDir(), {}});
    registerEverything(scratch);
    scratch.log().setSink(nullptr);
    std::vector<std::string> problems = scratch.content().checkAll();
    checkGameContent(scratch, problems);
    // What boot needs, unless the load errors above already name it.
    std::vector<std::string> boot;
    checkBootScenes(scratch, boot);
    for (auto& b : boot)
        if (std::find(problems.begin(), problems.end(), b) == problems.end())
            problems.push_back(std::move(b));
    if (problems.empty()) {
        std::cout << "content OK: " << contentDir() << "\n";
        return 0;
    }
    for (const auto& p : problems) std::cerr << p << "\n";
    std::cerr << problems.size() << " problem(s) in " << contentDir() << "\n";
    return 1;
}

}  // namespace app
