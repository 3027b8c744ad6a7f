#include "game/game_types.h"

#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "game/core/global_info.h"
#include "game/core/manager.h"
#include "game/core/player_resources.h"
#include "game/gameplay/gameplay_types.h"
#include "game/presentation/cutscene_handler.h"
#include "game/screens/screen_types.h"
#include "game/services/policy_manager.h"
#include "packages/vehicles/car_controller.h"
#include "packages/ui_packages.h"
#include "packages/vehicles/chase_camera.h"

namespace game {

namespace {

void registerConfigLoader(engine::Content& content) {
    content.addLoader(typeid(GlobalInfo), [](engine::Content& c, const std::filesystem::path&, const std::string& rel,
                                             std::string& error) -> std::shared_ptr<const void> {
        auto info = std::make_shared<GlobalInfo>();
        std::vector<std::string> errors;
        if (!c.loadRecord(rel, *info, errors)) {
            for (std::size_t i = 0; i < errors.size(); ++i) error += (i ? "\n" : "") + errors[i];
            return nullptr;
        }
        return info;
    });
}

}  // namespace

void registerGameTypes(engine::Engine& engine) {
    auto& t = engine.types();
    registerConfigLoader(engine.content());

    t.add<vehicles::CarController>("CarController");
    t.op<vehicles::CarController>("CarController", "KillOrStartEngine", &vehicles::CarController::KillOrStartEngine);
    t.add<vehicles::ChaseCamera>("ChaseCamera");

    t.add<Manager>("Manager");
    t.staticOp("Manager", "OnRateUs", [](const engine::OpArg&) { Manager::OnRateUs(); });
    t.staticOp("Manager", "Privacy", [](const engine::OpArg&) { Manager::Privacy(); });
    t.add<PlayerResources>("PlayerResources");
    t.add<CutsceneHandler>("CutsceneHandler");
    t.add<PolicyManager>("PolicyManager");
    registerGameplayTypes(t);
    registerScreenTypes(t);
    packages::registerUiPackageTypes(t);
}

void checkConfig(engine::Engine&, std::vector<std::string>&) {}

}  // namespace game
