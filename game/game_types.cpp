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
#include "packages/consent/terms_dialog.h"
#include "packages/vehicles/chase_camera.h"

namespace game {

namespace {

// Manager's static operations, for controls bound in templates (and the scenario's "call").
void registerManagerOps(engine::TypeRegistry& t) {
    using Fn = void (*)();
    static constexpr std::pair<const char*, Fn> kPlain[] = {
        {"StartMainMenu", &Manager::StartMainMenu},
        {"StartModeSelectionScreen", &Manager::StartModeSelectionScreen},
        {"StartSettings", &Manager::StartSettings},
        {"StartDailyReward", &Manager::StartDailyReward},
        {"StartLoadingGameScreen", &Manager::StartLoadingGameScreen},
        {"StartObjectScreen", &Manager::StartObjectScreen},
        {"StartGarageScreen", &Manager::StartGarageScreen},
        {"StartLevelCompleteScreen", &Manager::StartLevelCompleteScreen},
        {"StartLevelFailScreen", &Manager::StartLevelFailScreen},
        {"StartCongratulationScreen", &Manager::StartCongratulationScreen},
        {"StartGamePlayScreen", &Manager::StartGamePlayScreen},
        {"StartBikeController", &Manager::StartBikeController},
        {"ShowEndCutScene", &Manager::ShowEndCutScene},
        {"AfterStartCutScene", &Manager::AfterStartCutScene},
        {"PreLoadAssets", &Manager::PreLoadAssets},
        {"EndGame", &Manager::EndGame},
        {"LoadSceneAdditive", &Manager::LoadSceneAdditive},
        {"UnLoadSceneAdditive", &Manager::UnLoadSceneAdditive},
        {"OnRateUs", &Manager::OnRateUs},
        {"Privacy", &Manager::Privacy},
        {"PlayMusic", static_cast<Fn>(&Manager::PlayMusic)},
        {"StopMusic", &Manager::StopMusic},
    };
    for (const auto& [name, fn] : kPlain) t.staticOp("Manager", name, [fn](const engine::OpArg&) { fn(); });
    t.staticOp("Manager", "StartLevelSelection", [](const engine::OpArg& a) {
        Manager::StartLevelSelection(engine::TypeRegistry::convertArg<int>(a));
    });
    t.staticOp("Manager", "PauseGame",
               [](const engine::OpArg& a) { Manager::PauseGame(engine::TypeRegistry::convertArg<bool>(a)); });
    t.staticOp("Manager", "SetMusic",
               [](const engine::OpArg& a) { Manager::SetMusic(engine::TypeRegistry::convertArg<bool>(a)); });
    t.staticOp("Manager", "SetSound",
               [](const engine::OpArg& a) { Manager::SetSound(engine::TypeRegistry::convertArg<bool>(a)); });
}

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

    consent::registerTypes(t);

    t.add<Manager>("Manager");
    registerManagerOps(t);
    t.add<PlayerResources>("PlayerResources");
    t.add<CutsceneHandler>("CutsceneHandler");
    t.add<PolicyManager>("PolicyManager");
    registerGameplayTypes(t);
    registerScreenTypes(t);
}

void checkConfig(engine::Engine&, std::vector<std::string>&) {}

}  // namespace game
