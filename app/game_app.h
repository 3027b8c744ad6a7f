#pragma once
#include <memory>
#include <string>

#include "app/input_recorder.h"
#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

class ScenarioRunner;
class Desktop;

// One run of the program: builds the engine from the options, boots the game and drives it
// (a script, the demo, or a window).
class GameApp {
  public:
    explicit GameApp(Options options);
    ~GameApp();
    int run();

  private:
    int start();
    int checkContent();
    int runScript();
    int runWindow();
    std::string contentDir() const;
    // The store of this run: the named one, the player's own, or (scripts and the demo) a
    // fresh one in a private temporary folder; empty (in memory) when none can be made.
    std::string prefsPath(bool fresh);
    std::string analyticsPath(const std::string& prefsFile) const;
    // The desktop settings file of this run; empty: beside the store.
    std::string desktopPath(bool fresh, const std::string& prefsFile) const;
    // The engine with its store and the values of the command line; false (after saying
    // why) when the store or the content cannot serve.
    bool buildEngine(bool freshStore);
    void boot();

    // Opens the --record file; false after saying why it cannot be written.
    bool openRecording();
    void startRecording();

    Options options_;
    InputRecorder recorder_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Desktop> desktop_;  // the window, or the offscreen context for pictures
    std::string tempDir_;               // removed at exit
};

}  // namespace app
