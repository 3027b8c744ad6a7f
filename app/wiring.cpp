/*
 * Connects the engine, the game and the scenario runner by passing each request on to the modules
 * that do the work. It adds only two audio state fields and a check of the first scene itself.
 */
#include "app/wiring.h"

#include "app/game_commands.h"
#include "app/lens_commands.h"
#include "app/route_commands.h"
#include "app/scenario.h"
#include "app/ui_commands.h"
#include "engine/audio/audio_system.h"
#include "engine/builtin_types.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "game/core/boot_scenes.h"
#include "game/game_types.h"

namespace app {

void registerEverything(engine::Engine& engine) {
    engine::registerBuiltinTypes(engine);
    game::registerGameTypes(engine);
}

void extendScenario(ScenarioRunner& runner, engine::Engine& engine) {
    addUiCommands(runner, engine);
    addGameCommands(runner, engine);
    addRouteCommands(runner, engine);
    addLensCommands(runner, engine);
    // The value is fetched anew on each call, so it shows the current music. The captured engine
    // must outlive the field.
    runner.setStateField("music", [&engine] {
        const auto m = engine.service<engine::AudioSystem>().music();
        return nlohmann::ordered_json{{"playing", m.playing}, {"volume", m.volume}};
    });
    runner.setStateField("lastSound", [&engine] {
        return nlohmann::ordered_json(engine.service<engine::AudioSystem>().lastSound());
    });
}

void checkGameContent(engine::Engine& engine, std::vector<std::string>& problems) {
    game::checkConfig(engine, problems);
}

void checkBootScenes(engine::Engine& engine, std::vector<std::string>& problems) {
    std::string error;
    // A failure is noted and the game's own checks still run, so one pass collects the problems of
    // both.
    if (!engine.content().sceneByIndex(0, error)) problems.push_back(error);
    game::checkBootScenes(engine, problems);
}

}  // namespace app
