#include "app/wiring.h"

#include "app/scenario.h"
#include "engine/builtin_types.h"
#include "engine/core/engine.h"

namespace app {

void registerEverything(engine::Engine& engine) { engine::registerBuiltinTypes(engine); }

void extendScenario(ScenarioRunner&, engine::Engine&) {}

void checkGameContent(engine::Engine&, std::vector<std::string>&) {}

}  // namespace app
