/*
 * Registers the script commands that change what is on display or save it as an image. Each
 * handler checks its arguments first and reports misuse as a fatal error, then acts on the
 * desktop, the engine or the game's manager. The handlers keep references, so those objects must
 * outlive the runner's commands. The two that change the display run two frames before returning,
 * which gives the change time to happen ahead of the next script line.
 */
#include "app/picture_commands.h"

#include "app/desktop.h"
#include "app/scenario.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "game/core/manager.h"

namespace app {

using Result = ScenarioRunner::Result;

void addPictureCommands(ScenarioRunner& runner, engine::Engine& engine, Desktop& desktop) {
    runner.addCommand(
        "screenshot",
        [&desktop](const std::vector<Token>& a) {
            if (a.size() != 1) return Result::fatalError("usage: screenshot FILE");
            std::string error;
            // A desktop that is already open is used as it is. Otherwise the offscreen context
            // must exist before the picture is taken.
            if (!desktop.isOpen() && !desktop.ensureOffscreen(error))
                return Result::fatalError("screenshot: " + error);
            if (!desktop.screenshot(a[0].text, error)) return Result::fatalError("screenshot: " + error);
            return Result::pass();
        },
        false);

    // scene NAME replaces the loaded scenes; scene NAME add loads it beside them, so the game
    // (its manager, screens and level) carries on around it.
    runner.addCommand(
        "scene",
        [&engine, &runner](const std::vector<Token>& a) {
            if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1].text != "add"))
                return Result::fatalError("usage: scene NAME [add]");
            // Checked before anything is unloaded, so a misspelt name leaves the loaded scenes
            // alone.
            if (!engine.content().sceneByName(a[0].text))
                return Result::fatalError("no scene named " + a[0].text + " in scenes/build.json");
            if (a.size() == 1)
                for (const auto& name : engine.loadedScenes()) engine.unloadSceneAsync(name);
            engine.loadSceneAdditive(a[0].text);
            runner.runFrames(2);  // loaded at the end of this frame, the old ones gone after the next
            return Result::pass();
        },
        false);

    runner.addCommand(
        "show",
        [&engine, &runner](const std::vector<Token>& a) {
            if (a.size() != 1) return Result::fatalError("usage: show TEMPLATE");
            std::string error;
            auto t = engine.content().loadTemplate(a[0].text, error);
            if (!t) return Result::fatalError(error);
            // Tested before the current screen is hidden, so a failure here changes nothing on
            // display.
            if (!game::Manager::uiRoot())
                return Result::fatalError("show: the game has not built its interface yet");
            game::Manager::HideScreen(game::Manager::currentScreen());
            game::Manager::ShowScreen(game::TemplateRef(t, a[0].text));
            runner.runFrames(2);
            return Result::pass();
        },
        false);
}

}  // namespace app
