/*
 * Registers the game's core component types and the loader that produces the GlobalInfo
 * configuration record. registerCoreTypes is the entry point: it hands the loader to the content
 * service, then adds the types to the type registry, with Manager's static functions attached as
 * named operations.
 */
#include "game/core/core_types.h"

#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "game/core/global_info.h"
#include "game/core/manager.h"
#include "game/core/player_resources.h"

namespace game {

namespace {

void registerConfigLoader(engine::Content& content) {
    // The file path goes unused: loadRecord works from `rel` through the Content passed in, so the
    // lambda captures nothing. The spelled-out return type lets the null and the GlobalInfo
    // returns share one lambda.
    content.addLoader(typeid(GlobalInfo),
                      [](engine::Content& c, const std::filesystem::path&, const std::string& rel,
                         std::string& error) -> std::shared_ptr<const void> {
                          auto info = std::make_shared<GlobalInfo>();
                          std::vector<std::string> errors;
                          if (!c.loadRecord(rel, *info, errors)) {
                              // Folds the list into the one error string with a newline between
                              // entries: "a" and "b" append as "a\nb". Text already in `error` is
                              // kept.
                              for (std::size_t i = 0; i < errors.size(); ++i)
                                  error += (i ? "\n" : "") + errors[i];
                              // A record that failed to load is dropped whole, so callers never
                              // get a half-filled configuration.
                              return nullptr;
                          }
                          return info;
                      });
}

}  // namespace

void registerCoreTypes(engine::Engine& engine) {
    registerConfigLoader(engine.content());
    // The strings are what templates and scenarios refer to, so keep them when renaming a C++
    // function. PlayMusic is overloaded, and its cast picks the version without arguments.
    engine.types()
        .add<Manager>("Manager")
        .staticOp("StartMainMenu", &Manager::StartMainMenu)
        .staticOp("StartModeSelectionScreen", &Manager::StartModeSelectionScreen)
        .staticOp("StartSettings", &Manager::StartSettings)
        .staticOp("StartDailyReward", &Manager::StartDailyReward)
        .staticOp("StartLevelSelection", &Manager::StartLevelSelection)
        .staticOp("StartLoadingGameScreen", &Manager::StartLoadingGameScreen)
        .staticOp("StartObjectScreen", &Manager::StartObjectScreen)
        .staticOp("StartGarageScreen", &Manager::StartGarageScreen)
        .staticOp("StartLevelCompleteScreen", &Manager::StartLevelCompleteScreen)
        .staticOp("StartLevelFailScreen", &Manager::StartLevelFailScreen)
        .staticOp("StartCongratulationScreen", &Manager::StartCongratulationScreen)
        .staticOp("StartGamePlayScreen", &Manager::StartGamePlayScreen)
        .staticOp("StartBikeController", &Manager::StartBikeController)
        .staticOp("ShowEndCutScene", &Manager::ShowEndCutScene)
        .staticOp("AfterStartCutScene", &Manager::AfterStartCutScene)
        .staticOp("PreLoadAssets", &Manager::PreLoadAssets)
        .staticOp("EndGame", &Manager::EndGame)
        .staticOp("LoadSceneAdditive", &Manager::LoadSceneAdditive)
        .staticOp("UnLoadSceneAdditive", &Manager::UnLoadSceneAdditive)
        .staticOp("OnRateUs", &Manager::OnRateUs)
        .staticOp("Privacy", &Manager::Privacy)
        .staticOp("PlayMusic", static_cast<void (*)()>(&Manager::PlayMusic))
        .staticOp("StopMusic", &Manager::StopMusic)
        .staticOp("PauseGame", &Manager::PauseGame)
        .staticOp("SetMusic", &Manager::SetMusic)
        .staticOp("SetSound", &Manager::SetSound);
    engine.types().add<PlayerResources>("PlayerResources");
}

}  // namespace game
