#include "app/wiring.h"

#include "app/scenario.h"
#include "app/ui_commands.h"
#include "engine/builtin_types.h"
#include "engine/core/engine.h"

namespace app {

void registerEverything(engine::Engine& engine) { engine::registerBuiltinTypes(engine); }

void extendScenario(ScenarioRunner& runner, engine::Engine& engine) { addUiCommands(runner, engine); }

void checkGameContent(engine::Engine&, std::vector<std::string>&) {}

}  // namespace app
