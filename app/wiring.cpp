#include "app/wiring.h"

#include "app/scenario.h"
#include "engine/audio/audio_system.h"
#include "engine/builtin_types.h"
#include "engine/core/engine.h"

namespace app {

void registerEverything(engine::Engine& engine) {
    engine::registerBuiltinTypes(engine);
}

void extendScenario(ScenarioRunner& runner, engine::Engine& engine) {
    runner.setStateField("music", [&engine] {
        const auto m = engine.service<engine::AudioSystem>().music();
        return nlohmann::ordered_json{{"playing", m.playing}, {"volume", m.volume}};
    });
    runner.setStateField("lastSound", [&engine] {
        return nlohmann::ordered_json(engine.service<engine::AudioSystem>().lastSound());
    });
}

void checkGameContent(engine::Engine&, std::vector<std::string>&) {}

}  // namespace app
