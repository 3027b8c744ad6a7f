#pragma once
#include <memory>
#include <string>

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
    int checkContent();
    int runScript();
    int runWindow();
    std::string contentDir() const;
    std::string prefsPath();
    void boot();

    Options options_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Desktop> desktop_;  // the window, or the offscreen context for pictures
    std::string tempPrefs_;
};

}  // namespace app
