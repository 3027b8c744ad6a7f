#pragma once

namespace engine {
class Engine;
}

namespace app {

class Desktop;
class ScenarioRunner;

// Scenario commands for taking pictures of the game:
//   screenshot FILE   the current frame as PNG (headless: through an offscreen context,
//                     opened on first use)
//   scene NAME        replace every loaded scene with the scene called NAME
//   show TEMPLATE     close the current screen and show the screen template TEMPLATE, as the
//                     game's navigation would
void addPictureCommands(ScenarioRunner& runner, engine::Engine& engine, Desktop& desktop);

}  // namespace app
